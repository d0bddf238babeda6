#pragma once
// Instances of one template kept for reuse, so that what comes and goes during play (traffic,
// effects) is built before play instead of during it. Reach a scene's pool of a template with
// Scene::Pool.
//
// A taken instance starts as a freshly instantiated one would: its components come after every
// existing one in update order and are awoken, enabled and started again, and its colliders take
// new places in creation order. Destroying its root hands it back at the end of the frame, after
// OnDisable and OnDestroy as for any destroyed object; references to it test absent from then
// on. While idle it is switched off and out of the scene's searches, with the local poses and
// the active and enabled flags the template gave it; each component puts back the rest of its
// state in OnReused when it is taken again. Destroying an object inside an instance, rather
// than the instance's root, frees that object for good: the pool does not rebuild it.

#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Template;
class Transform;

class TemplatePool {
public:
    TemplatePool(Scene& scene, const Template& recipe);
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    [[nodiscard]] const Template& Recipe() const { return _recipe; }
    [[nodiscard]] std::size_t IdleCount() const { return _idle.size(); }

    /// Builds instances until at least `count` are idle. Building allocates: do it before play.
    void Reserve(std::size_t count);
    /// An idle instance, or a new one when none is idle, placed as Scene::Instantiate places a
    /// new tree: under `parent` (keeping the template's pose in the world if asked), then awoken.
    GameObject& Take(Transform* parent = nullptr, bool keepWorldPose = true);

private:
    friend class Scene;

    struct ObjectState {
        GameObject* object;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        bool active;
    };
    struct Instance {
        GameObject* root;
        /// In the order the template attached them, which is their update and creation order.
        std::vector<Component*> components;
        std::vector<bool> enabled;
        /// The whole tree, as the template built it.
        std::vector<ObjectState> objects;
    };

    void BuildIdle();
    /// From the scene's teardown phase: the instance was torn down and detached; it waits again.
    void TakeBack(GameObject& root);

    Scene& _scene;
    const Template& _recipe;
    std::vector<Instance> _instances;
    std::vector<std::size_t> _idle;  // indices into _instances
};

}  // namespace engine
