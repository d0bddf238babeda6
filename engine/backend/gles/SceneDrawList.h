#pragma once
// What one frame draws, taken from the scene's lists of switched-on components: the cameras in
// depth order, the mesh renderers, the particle systems, the objects that cast a blob shadow and
// the canvases. The lists keep their capacity from frame to frame.

#include <vector>

namespace engine {
class Camera;
class Canvas;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Scene;
}  // namespace engine

namespace engine::backend {

struct SceneDrawList {
    std::vector<const Camera*> cameras;  ///< ascending depth; equal depths in the order they were made
    std::vector<const MeshRenderer*> meshes;
    std::vector<const ParticleSystem*> particles;
    /// Bodies that move (cars): each gets a soft shadow on the ground below it.
    std::vector<const Rigidbody*> shadowCasters;
    std::vector<const Canvas*> canvases;  ///< top-level, in drawing order

    /// Refills the lists from the scene's enabled components on active objects.
    void Gather(Scene& scene);
};

}  // namespace engine::backend
