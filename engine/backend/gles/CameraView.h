#pragma once
// One camera's view of the world for a pass: its matrices, where it stands, and the fog and light
// the scene is drawn with.

#include <array>

#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace engine::backend {

struct CameraView {
    glm::mat4 viewProjection{1.0f};
    Vector3 position{0.0f};
    /// World directions of the view's right and up, for quads that face the camera.
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Color fogColor;
    /// Distances from the camera where the fog begins and where it hides everything.
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    /// The six planes of the view's frustum (xyz inward normal, w offset).
    std::array<glm::vec4, 6> planes{};

    /// The camera's perspective (its field of view and clip planes) over a drawable of `aspect`
    /// (width / height), fogged into `fogColor`.
    static CameraView Of(const Camera& camera, float aspect, const Color& fogColor);

    /// Whether any of the sphere can show: it reaches into the frustum and not wholly into the
    /// fog's far end, where everything is drawn in the clear colour anyway.
    [[nodiscard]] bool Sees(const Vector3& centre, float radius) const;
};

/// The sun and the sky's fill light.
struct Lighting {
    /// Towards the light, normalised.
    Vector3 toLight = glm::normalize(Vector3{-0.35f, 0.85f, -0.4f});
    Vector3 lightColor{0.75f, 0.72f, 0.66f};
    Vector3 ambient{0.45f, 0.47f, 0.52f};
};

}  // namespace engine::backend
