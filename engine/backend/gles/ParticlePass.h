#pragma once
// Particles as soft quads facing the camera, stretched along their flight so that fast ones read
// as streaks; they fade out over their lifetime and into the fog. One draw call per camera.

#include <vector>

#include "engine/backend/gles/CameraView.h"
#include "engine/backend/gles/GlProgram.h"

namespace engine::backend {

struct SceneDrawList;

class ParticlePass {
public:
    /// Needs the GL context current; throws std::runtime_error when a shader fails.
    ParticlePass();

    /// Uploads this frame's live particles, once for all cameras.
    void Prepare(const SceneDrawList& list);
    /// Returns the draw calls made (0 or 1).
    int Draw(const CameraView& view);
    [[nodiscard]] int Count() const { return static_cast<int>(_instances.size()); }

private:
    struct Instance {
        Vector3 position;
        float size;
        Vector3 velocity;
        float fade;  ///< 1 when emitted, 0 at the end of its life
        Color color;
    };

    GlProgram _program;
    GLint _viewProjection, _cameraPosition, _cameraRight, _cameraUp, _fogColor, _fogRange;
    GlVertexArray _vertexArray;
    GlBuffer _instanceBuffer;
    std::size_t _capacity = 0;
    std::vector<Instance> _instances;
};

}  // namespace engine::backend
