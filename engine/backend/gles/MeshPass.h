#pragma once
// The scene's meshes, lit and fogged, and a soft blob shadow under every moving body. Each mesh
// goes to the GPU once, the first time it is seen, and is let go when the scene drops it; every
// mesh and material slot is then one instanced draw whatever the number of objects showing it.
// What no camera can see (outside every view, or deep in the fog) is left out of the draws, each
// submesh on its own bounds, so that of a mesh made of pieces (the road) only those in view are
// drawn.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/backend/gles/CameraView.h"
#include "engine/backend/gles/GlProgram.h"
#include "engine/media/Mesh.h"

namespace engine::backend {

struct SceneDrawList;

class MeshPass {
public:
    /// Needs the GL context current; throws std::runtime_error when a shader fails.
    MeshPass();

    /// Sorts this frame's mesh renderers and shadows that one of `views` sees into instance lists
    /// and uploads them, once for all cameras.
    void Prepare(const SceneDrawList& list, std::span<const CameraView> views);
    /// Draws what Prepare uploaded for one camera; returns the draw calls made.
    int Draw(const CameraView& view, const Lighting& lighting);
    [[nodiscard]] int InstanceCount() const { return _instanceCount; }

private:
    struct Instance {
        glm::mat4 model;
        Color color;
    };
    /// A sphere around some of a mesh's vertices, in its own space.
    struct Bounds {
        Vector3 centre{0.0f};
        float radius = 0.0f;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        std::unique_ptr<GlVertexArray> vertexArray;
        std::unique_ptr<GlBuffer> vertices;
        std::unique_ptr<GlBuffer> indices;
        std::vector<Submesh> submeshes;
        /// Around the vertices each submesh's triangles use.
        std::vector<Bounds> bounds;
        /// This frame's instances, one list per submesh.
        std::vector<std::vector<Instance>> instances;
        /// Where each submesh's instances start in the instance buffer.
        std::vector<std::size_t> firstInstance;
    };

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    /// Around the vertices the submesh's triangles use.
    static Bounds BoundsOf(const Mesh& mesh, const Submesh& submesh);
    void GatherShadows(const SceneDrawList& list, std::span<const CameraView> views);
    /// Points the per-instance attributes at `first` in the instance buffer.
    void BindInstances(std::size_t first) const;

    GlProgram _program;
    GLint _viewProjection, _toLight, _lightColor, _ambient, _fogColor, _fogRange, _cameraPosition, _shading;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::vector<Instance> _upload;
    GlBuffer _instanceBuffer;
    std::size_t _instanceCapacity = 0;
    int _instanceCount = 0;

    // The shadow is a flat square, drawn like a mesh but shaded as a soft dark spot.
    std::shared_ptr<const Mesh> _shadowQuad;
    std::vector<Instance> _shadows;
    std::size_t _firstShadow = 0;
};

}  // namespace engine::backend
