/*
 * Owns the objects and carries their components from attachment through the frame phases to
 * teardown. New components join one list, which the start and update passes walk by index because
 * the calls they make can grow it. While a build is open its depth counter holds the lifecycle
 * back, and closing the outermost build wakes the tree. Destroy only queues an object; the end of
 * the frame tears it down, then frees it or returns it to its pool.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/VisitDepthFirst.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Scene* g_currentScene = nullptr;

/// Objects destroyed in one frame that the teardown lists hold without growing.
constexpr std::size_t kDestroyedRoom = 64;

bool HasDestroyedAncestor(const GameObject& object) {
    for (const GameObject* ancestor = object.Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (ancestor->IsDestroyPending()) return true;
    }
    return false;
}
}  // namespace

Scene::Scene(std::uint64_t randomSeed, ScenePhysics physics)
    : _random(randomSeed),
      _physics(physics == ScenePhysics::Simulated ? std::make_unique<PhysicsWorld>() : nullptr),
      _ui(std::make_unique<UISystem>(*this)) {
    assert(!g_currentScene && "only one scene may be alive at a time");
    g_currentScene = this;
    for (auto* list : {&_destroyQueue, &_destroyBatch, &_doomed, &_recycled}) list->reserve(kDestroyedRoom);
}

Scene::~Scene() {
    // Sends pooled instances down the freeing path too, instead of back to their pools.
    _tearingDown = true;
    // Every top-level object, the idle instances of the pools included.
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (!object->GetTransform().Parent()) roots.push_back(object.get());
    }
    for (GameObject* root : roots) Destroy(root);
    FreeDestroyed();
    _objects.clear();
    _routines.Compact();
    // Cleared after the teardown, so OnDisable and OnDestroy can still reach the scene through
    // Current().
    g_currentScene = nullptr;
}

Scene& Scene::Current() {
    assert(g_currentScene && "no scene is alive");
    return *g_currentScene;
}

bool Scene::HasCurrent() { return g_currentScene != nullptr; }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *_objects.back();
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

GameObject& Scene::Instantiate(const Template& recipe, Transform* parent, bool keepWorldPose) {
    return Construct([&](Scene& scene) -> GameObject& {
        GameObject& root = recipe._recipe(scene);
        // Parented inside the build, so Awake already sees the final place in the hierarchy.
        if (parent) root.GetTransform().SetParent(parent, keepWorldPose);
        return root;
    });
}

TemplatePool& Scene::Pool(const Template& recipe) {
    for (const auto& pool : _pools) {
        // Matched by address: two templates with the same name get separate pools.
        if (&pool->Recipe() == &recipe) return *pool;
    }
    return *_pools.emplace_back(std::make_unique<TemplatePool>(*this, recipe));
}

void Scene::FinishBuild(GameObject& root) {
    --_buildDepth;
    // A template instantiated inside another's recipe brings the depth to 2. Its own finish lowers
    // that to 1 and wakes nothing; the outer finish reaches 0 and wakes the whole tree under its
    // root.
    if (_buildDepth == 0) RefreshActivation(root);
}

void Scene::Register(Component& component) {
    component._attachOrder = _attachments++;
    _components.push_back(&component);
    if (_buildDepth == 0) RefreshComponent(component);
}

void Scene::SwitchOnEnabled(EnabledList& list) {
    for (const auto& object : _objects) {
        for (const auto& component : object->Components()) {
            // Tests the delivered state, not the enabled flag, so the new list starts from the
            // same state that later switches will change.
            if (component->_enabledDelivered && list.Holds(*component)) list.Switch(*component, true);
        }
    }
}

void Scene::RefreshActivation(GameObject& object) {
    if (_buildDepth > 0) return;
    auto refresh = [this](GameObject& visited) {
        // Copied onto the scratch stack: a lifecycle call may attach further components.
        const std::size_t begin = _componentScratch.size();
        for (const auto& component : visited.Components()) _componentScratch.push_back(component.get());
        const std::size_t end = _componentScratch.size();
        // Read by index, since a nested refresh may push onto the same stack and move it. The
        // nested call cuts the stack back to its own start, which leaves this range intact.
        for (std::size_t i = begin; i < end; ++i) RefreshComponent(*_componentScratch[i]);
        _componentScratch.resize(begin);
    };
    VisitDepthFirst(object, _visitScratch, refresh);
}

void Scene::RefreshComponent(Component& component) {
    if (_buildDepth > 0) return;
    GameObject& object = component.GetGameObject();
    const bool active = object.ActiveInHierarchy() && !object.IsDestroyPending();
    if (active && !component._awoken) {
        // Set before the call, so a refresh triggered from within Awake does not run Awake a
        // second time.
        component._awoken = true;
        component.Awake();
    }
    // Activity is asked again because Awake may have switched the object off; OnEnable is then not
    // called.
    const bool shouldBeEnabled = active && component._enabled && object.ActiveInHierarchy();
    // The lists follow the flag before the call, which may switch the component again.
    if (shouldBeEnabled && !component._enabledDelivered) {
        component._enabledDelivered = true;
        _enabledLists.Switched(component, true);
        component.OnEnable();
    } else if (!shouldBeEnabled && component._enabledDelivered) {
        component._enabledDelivered = false;
        _enabledLists.Switched(component, false);
        component.OnDisable();
        // Disabling just the component leaves its routines running; they are stopped here when the
        // object is inactive or being destroyed.
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) _routines.StopAll(component);
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending()) return;
    // Only this object is flagged now; TearDown flags its descendants. The object stays allocated
    // until the end of the frame, so pointers to it hold until then.
    object->_destroyPending = true;
    _destroyQueue.push_back(object);
}

void Scene::Step(float realDeltaSeconds) {
    _time.BeginFrame(realDeltaSeconds);
    // Input belongs to the frame it starts: a routine started by a click resumes next frame.
    _ui->DeliverInput();
    RunStarts();
    if (_physics) _physics->Step(_time.DeltaTime());
    RunUpdates();
    _routines.Step();
    FreeDestroyed();
}

void Scene::RunStarts() {
    // Components attached by a Start lie past this count and wait for the next frame. One that is
    // switched off is passed over and gets its Start in the first frame that finds it on.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (!component || component->_started || !component->_enabledDelivered) continue;
        component->_started = true;
        component->Start();
    }
}

void Scene::RunUpdates() {
    const std::size_t count = _components.size();
    bool withoutUpdate = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (!component || !component->_started || !component->_enabledDelivered) continue;
        component->Update();
        // Only noted here: erasing inside the loop would shift the entries still to be visited.
        withoutUpdate = withoutUpdate || component->_withoutUpdate;
    }
    // Only started components are called, so the ones still to start stay listed.
    if (withoutUpdate) std::erase_if(_components, [](const Component* c) { return c && c->_withoutUpdate; });
}

void Scene::TearDown(GameObject& object) {
    auto disable = [this](GameObject& visited) {
        visited._destroyPending = true;
        for (const auto& component : visited.Components()) RefreshComponent(*component);
    };
    // Two walks, so the whole tree is disabled before the first OnDestroy runs.
    VisitDepthFirst(object, _visitScratch, disable);
    auto destroy = [this](GameObject& visited) {
        for (const auto& component : visited.Components()) {
            // Needed for components that were already disabled: the refresh above finds no change
            // in them and does not stop their routines.
            _routines.StopAll(*component);
            if (component->_awoken) component->OnDestroy();
        }
    };
    VisitDepthFirst(object, _visitScratch, destroy);
}

void Scene::FreeDestroyed() {
    // Teardown calls may destroy more objects: keep going until the queue stays empty. The
    // queue and the batch trade places, so both keep their room from frame to frame.
    _doomed.clear();
    _recycled.clear();
    auto doom = [this](GameObject& visited) { _doomed.push_back(&visited); };
    while (!_destroyQueue.empty()) {
        // Objects destroyed by the teardown calls land in the other list, so the loop below never
        // walks a list that is growing.
        _destroyBatch.swap(_destroyQueue);
        for (GameObject* object : _destroyBatch) {
            if (HasDestroyedAncestor(*object)) continue;  // its ancestor's teardown covers it
            TearDown(*object);
            if (object->_pool && !_tearingDown) {
                _recycled.push_back(object);
            } else {
                VisitDepthFirst(*object, _visitScratch, doom);
            }
        }
        _destroyBatch.clear();
    }
    if (_doomed.empty() && _recycled.empty()) return;

    // Must come before TakeBack, which clears the pending flag tested here. Components of a
    // returned instance would otherwise stay listed, and be listed twice after the next Take.
    for (Component*& component : _components) {
        if (component && component->GetGameObject().IsDestroyPending()) component = nullptr;
    }
    std::erase(_components, nullptr);

    // An instance whose ancestor was destroyed after it in the same frame goes with the ancestor.
    std::erase_if(_recycled, [](const GameObject* root) { return HasDestroyedAncestor(*root); });
    // Detaching waits until the ancestor check above is done, because that check climbs the parent
    // links.
    for (GameObject* object : _doomed) object->GetTransform().SetParent(nullptr, false);
    for (GameObject* root : _recycled) {
        root->GetTransform().SetParent(nullptr, false);
        root->_pool->TakeBack(*root);
    }
    // Returned instances survive this because TakeBack has already cleared their flag.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& object) { return object->_destroyPending; });
    _doomed.clear();
    _recycled.clear();
    _routines.Compact();
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : _objects) {
        if (!object->GetTransform().Parent() && !object->_idleInPool) out.push_back(object.get());
    }
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object->GetTransform().Parent() || object->_idleInPool) continue;
        // The first root's whole tree is searched before the second root's name is compared, so a
        // nested match there wins over a later top-level object.
        if (object->Name() == name) return object.get();
        if (GameObject* found = object->FindChild(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
