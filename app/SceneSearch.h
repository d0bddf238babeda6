#pragma once
// Finding the game's parts in a running scene from outside it (the trace, the preview).

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace app {

/// First component of type T anywhere in the scene, switched on or not.
template <class T>
T* FindInScene(const engine::Scene& scene) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootObjects(roots);
    for (const engine::GameObject* root : roots) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

}  // namespace app
