#pragma once
// A perspective view from its object's transform (looking along local +z, up along local +y).
// A renderer draws the enabled cameras of active objects in ascending depth, each over the last.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr float kMinFieldOfView = 1.0f;
    static constexpr float kMaxFieldOfView = 179.0f;

    /// Vertical field of view in degrees, typically 50..80.
    [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
    /// Clamped to kMinFieldOfView..kMaxFieldOfView, where a projection stays finite.
    void SetFieldOfView(float degrees);

    /// Distances in world units from the camera to the nearest and farthest drawn points.
    [[nodiscard]] float NearClip() const { return _nearClip; }
    [[nodiscard]] float FarClip() const { return _farClip; }
    /// Needs 0 < near < far.
    void SetClipPlanes(float nearClip, float farClip);

    /// Fills the view before anything is drawn.
    [[nodiscard]] const Color& ClearColor() const { return _clearColor; }
    void SetClearColor(const Color& color) { _clearColor = color; }

    [[nodiscard]] int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Color _clearColor{0.2f, 0.3f, 0.45f, 1.0f};
    int _depth = 0;
};

}  // namespace engine
