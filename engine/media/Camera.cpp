/*
 * Guards the projection values in two ways: the field of view is clamped, while clip planes are
 * asserted and then stored as given.
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
    assert(nearClip > 0.0f && farClip > nearClip && "camera clip planes need 0 < near < far");
    _nearClip = nearClip;
    _farClip = farClip;
}

}  // namespace engine
