/*
 * Flattens the scene tree into one list per kind of component. Gather empties the lists, walks
 * down from each active root through Visit, then sorts the cameras. The pointers are borrowed, so
 * a list holds only until one of its components is destroyed.
 */
#include "engine/backend/gles/SceneDrawList.h"

#include <algorithm>

#include "engine/scene/ExactComponent.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::backend {

void SceneDrawList::Gather(const Scene& scene) {
    cameras.clear();
    meshes.clear();
    particles.clear();
    shadowCasters.clear();
    canvases.clear();
    _roots.clear();
    scene.GetRootObjects(_roots);
    for (const GameObject* root : _roots) {
        if (root->ActiveSelf()) Visit(*root, true);
    }
    // Stable, so cameras of equal depth keep the order of the walk: depths 1, 0, 1 come out as
    // second, first, third.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
}

// An inactive child cuts off its whole subtree, whereas a disabled component drops out alone.
void SceneDrawList::Visit(const GameObject& object, bool topLevel) {
    for (const std::unique_ptr<Component>& component : object.Components()) {
        if (!component->Enabled()) continue;
        const Component* any = component.get();
        if (const auto* mesh = ExactComponent<MeshRenderer>(any)) {
            if (mesh->GetMesh()) meshes.push_back(mesh);
        } else if (const auto* system = ExactComponent<ParticleSystem>(any)) {
            if (!system->Particles().empty()) particles.push_back(system);
        } else if (const auto* camera = ExactComponent<Camera>(any)) {
            cameras.push_back(camera);
        } else if (const auto* body = ExactComponent<Rigidbody>(any)) {
            shadowCasters.push_back(body);
        } else if (const auto* canvas = ExactComponent<Canvas>(any); canvas && topLevel) {
            // UiPass walks the objects below a listed canvas itself, so listing a nested one as
            // well could draw its content twice.
            canvases.push_back(canvas);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        const GameObject& childObject = child->GetGameObject();
        if (childObject.ActiveSelf()) Visit(childObject, false);
    }
}

}  // namespace engine::backend
