/*
 * Keeps built object trees for reuse, so that taking one need not run the recipe. BuildIdle builds
 * a tree switched off and records its poses and flags; Take lists its components with the scene
 * and wakes it as a fresh build. When the scene has torn an instance down, TakeBack restores the
 * recorded state and makes it idle again. Idle instances are held as slot numbers into the
 * instance list.
 */
#include "engine/scene/TemplatePool.h"

#include <cassert>

#include "engine/scene/Scene.h"
#include "engine/scene/VisitDepthFirst.h"

namespace engine {

TemplatePool::TemplatePool(Scene& scene, const Template& recipe) : _scene(scene), _recipe(recipe) {}

void TemplatePool::Reserve(std::size_t count) {
    while (_idle.size() < count) BuildIdle();
}

void TemplatePool::BuildIdle() {
    Instance instance;
    const std::size_t firstComponent = _scene._components.size();
    // Built switched off, so the deferred lifecycle finds nothing to wake.
    GameObject& root = _scene.Construct([&](Scene& scene) -> GameObject& {
        GameObject& built = _recipe._recipe(scene);
        std::vector<Transform*> scratch;
        auto note = [&](GameObject& object) {
            const Transform& transform = object.GetTransform();
            instance.objects.push_back({&object, transform.LocalPosition(), transform.LocalRotation(),
                                        transform.LocalScale(), object.ActiveSelf()});
        };
        VisitDepthFirst(built, scratch, note);
        // Kept for as long as the level: no spare room left from growing.
        instance.objects.shrink_to_fit();
        // Switched off only after the walk has recorded the root's own flag, which Take restores,
        // and before the build closes, which would otherwise wake the tree.
        built._activeSelf = false;
        return built;
    });
    // The recipe's components are the newest; idle, they wait outside the update order.
    instance.components.assign(_scene._components.begin() + static_cast<std::ptrdiff_t>(firstComponent),
                               _scene._components.end());
    _scene._components.resize(firstComponent);
    // Room for every instance of the scene's pools to be in play at once.
    _scene._pooledComponents += instance.components.size();
    // With 40 components listed and three instances of 5 built so far, this asks for room for 55.
    _scene._components.reserve(_scene._components.size() + _scene._pooledComponents);
    instance.enabled.reserve(instance.components.size());
    for (Component* component : instance.components) {
        instance.enabled.push_back(component->Enabled());
        component->_generation = 1;
    }
    for (const ObjectState& state : instance.objects) state.object->_generation = 1;

    instance.root = &root;
    root._pool = this;
    // The slot the instance is about to get, read before it is added: the third one gets 2.
    root._poolSlot = _instances.size();
    root._idleInPool = true;
    _idle.push_back(_instances.size());
    _instances.push_back(std::move(instance));
    // Every instance may be idle at once: handing one back never grows the list.
    _idle.reserve(_instances.size());
}

GameObject& TemplatePool::Take(Transform* parent, bool keepWorldPose) {
    if (_idle.empty()) BuildIdle();
    const Instance& instance = _instances[_idle.back()];
    _idle.pop_back();
    GameObject& root = *instance.root;
    root._idleInPool = false;
    return _scene.Construct([&](Scene& scene) -> GameObject& {
        for (Component* component : instance.components) {
            component->OnReused();
            // Added at the end, so an instance taken during an Update is not reached by the pass
            // under way.
            scene._components.push_back(component);
        }
        // The first recorded state is the root's. A root that the recipe left inactive stays
        // inactive, and nothing in it wakes.
        root._activeSelf = instance.objects.front().active;
        if (parent) root.GetTransform().SetParent(parent, keepWorldPose);
        return root;
    });
}

void TemplatePool::TakeBack(GameObject& root) {
    assert(root._pool == this && "an instance went back to a pool it did not come from");
    const Instance& instance = _instances[root._poolSlot];
    for (const ObjectState& state : instance.objects) {
        GameObject& object = *state.object;
        object._destroyPending = false;
        object._activeSelf = state.active;
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(state.localPosition);
        transform.SetLocalRotation(state.localRotation);
        transform.SetLocalScale(state.localScale);
        // Goes up with each return, so one use of the object can be told from the next.
        ++object._generation;
    }
    // Has to follow the loop, which has just restored the root's recorded flag.
    root._activeSelf = false;
    for (std::size_t i = 0; i < instance.components.size(); ++i) {
        Component& component = *instance.components[i];
        component._enabled = instance.enabled[i];
        // Cleared so that Awake and Start run again after the next Take. Values that components
        // changed in their own members are not restored here.
        component._awoken = false;
        component._started = false;
        ++component._generation;
    }
    root._idleInPool = true;
    _idle.push_back(root._poolSlot);
}

}  // namespace engine
