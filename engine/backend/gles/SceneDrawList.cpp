#include "engine/backend/gles/SceneDrawList.h"

#include <algorithm>

#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine::backend {

void SceneDrawList::Gather(Scene& scene) {
    meshes.clear();
    for (const MeshRenderer* mesh : scene.EnabledComponents<MeshRenderer>()) {
        if (mesh->GetMesh()) meshes.push_back(mesh);
    }
    particles.clear();
    for (const ParticleSystem* system : scene.EnabledComponents<ParticleSystem>()) {
        if (!system->Particles().empty()) particles.push_back(system);
    }
    const std::vector<Camera*>& enabledCameras = scene.EnabledComponents<Camera>();
    cameras.assign(enabledCameras.begin(), enabledCameras.end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    const std::vector<Rigidbody*>& bodies = scene.EnabledComponents<Rigidbody>();
    shadowCasters.assign(bodies.begin(), bodies.end());
    // Canvases below another object are drawn as part of their top-level canvas.
    canvases.clear();
    for (const Canvas* canvas : scene.EnabledComponents<Canvas>()) {
        if (!canvas->GetGameObject().Parent()) canvases.push_back(canvas);
    }
}

}  // namespace engine::backend
