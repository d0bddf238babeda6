#include "engine/backend/gles/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/media/Camera.h"
#include "engine/scene/Transform.h"

namespace engine::backend {
namespace {

// The haze thickens from near the camera and swallows the road well before the far plane,
// so nothing pops in at the clip distance.
constexpr float kFogStartFraction = 0.08f;
constexpr float kFogEndFraction = 0.4f;

}  // namespace

CameraView CameraView::Of(const Camera& camera, float aspect, const Color& fogColor) {
    const Transform& transform = camera.GetTransform();
    const Quaternion rotation = transform.Rotation();
    CameraView view;
    view.position = transform.Position();
    view.right = rotation * Vectors::Right;
    view.up = rotation * Vectors::Up;
    const Vector3 forward = rotation * Vectors::Forward;
    // Left-handed: the camera looks along +z, x to the right, y up.
    const glm::mat4 viewMatrix = glm::lookAtLH(view.position, view.position + forward, view.up);
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.FieldOfView()), std::max(aspect, 1e-3f), camera.NearClip(), camera.FarClip());
    view.viewProjection = projection * viewMatrix;
    view.fogColor = fogColor;
    view.fogStart = camera.FarClip() * kFogStartFraction;
    view.fogEnd = camera.FarClip() * kFogEndFraction;
    // Each plane is a sum or difference of the matrix's last row and one of the others.
    const glm::mat4 rows = glm::transpose(view.viewProjection);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        view.planes[axis * 2] = rows[3] + rows[static_cast<glm::length_t>(axis)];
        view.planes[axis * 2 + 1] = rows[3] - rows[static_cast<glm::length_t>(axis)];
    }
    for (glm::vec4& plane : view.planes) plane /= glm::length(glm::vec3(plane));
    return view;
}

bool CameraView::Sees(const Vector3& centre, float radius) const {
    if (glm::distance(centre, position) - radius > fogEnd) return false;
    return std::all_of(planes.begin(), planes.end(),
                       [&](const glm::vec4& plane) { return glm::dot(glm::vec3(plane), centre) + plane.w >= -radius; });
}

}  // namespace engine::backend
