#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Scene* g_currentScene = nullptr;

void VisitDepthFirst(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    // Copy: a visit may re-parent children.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) VisitDepthFirst(child->GetGameObject(), visit);
}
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
}

Scene::~Scene() {
    _tearingDown = true;
    std::vector<GameObject*> roots;
    GetRootObjects(roots);
    for (GameObject* root : roots) Destroy(root);
    FreeDestroyed();
    _objects.clear();
    _routines.Compact();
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
        if (parent) root.GetTransform().SetParent(parent, keepWorldPose);
        return root;
    });
}

void Scene::FinishBuild(GameObject& root) {
    --_buildDepth;
    if (_buildDepth == 0) RefreshActivation(root);
}

void Scene::Register(Component& component) {
    _components.push_back(&component);
    if (_buildDepth == 0) RefreshComponent(component);
}

void Scene::RefreshActivation(GameObject& object) {
    if (_buildDepth > 0) return;
    VisitDepthFirst(object, [this](GameObject& visited) {
        // Copy: a lifecycle call may attach further components.
        std::vector<Component*> components;
        for (const auto& component : visited.Components()) components.push_back(component.get());
        for (Component* component : components) RefreshComponent(*component);
    });
}

void Scene::RefreshComponent(Component& component) {
    if (_buildDepth > 0) return;
    GameObject& object = component.GetGameObject();
    const bool active = object.ActiveInHierarchy() && !object.IsDestroyPending();
    if (active && !component._awoken) {
        component._awoken = true;
        component.Awake();
    }
    const bool shouldBeEnabled = active && component._enabled && object.ActiveInHierarchy();
    if (shouldBeEnabled && !component._enabledDelivered) {
        component._enabledDelivered = true;
        component.OnEnable();
    } else if (!shouldBeEnabled && component._enabledDelivered) {
        component._enabledDelivered = false;
        component.OnDisable();
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) _routines.StopAll(component);
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending()) return;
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
        withoutUpdate = withoutUpdate || component->_withoutUpdate;
    }
    // Only started components are called, so the ones still to start stay listed.
    if (withoutUpdate) std::erase_if(_components, [](const Component* c) { return c && c->_withoutUpdate; });
}

void Scene::TearDown(GameObject& object) {
    VisitDepthFirst(object, [this](GameObject& visited) {
        visited._destroyPending = true;
        for (const auto& component : visited.Components()) RefreshComponent(*component);
    });
    VisitDepthFirst(object, [this](GameObject& visited) {
        for (const auto& component : visited.Components()) {
            _routines.StopAll(*component);
            if (component->_awoken) component->OnDestroy();
        }
    });
}

void Scene::FreeDestroyed() {
    // Teardown calls may destroy more objects: keep going until the queue stays empty.
    std::vector<GameObject*> doomed;
    while (!_destroyQueue.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_destroyQueue);
        for (GameObject* object : batch) {
            if (HasDestroyedAncestor(*object)) continue;  // its ancestor's teardown covers it
            TearDown(*object);
            VisitDepthFirst(*object, [&doomed](GameObject& visited) { doomed.push_back(&visited); });
        }
    }
    if (doomed.empty()) return;

    for (Component*& component : _components) {
        if (component && component->GetGameObject().IsDestroyPending()) component = nullptr;
    }
    std::erase(_components, nullptr);

    for (GameObject* object : doomed) object->GetTransform().SetParent(nullptr, false);
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& object) { return object->_destroyPending; });
    _routines.Compact();
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : _objects) {
        if (!object->GetTransform().Parent()) out.push_back(object.get());
    }
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object->GetTransform().Parent()) continue;
        if (object->Name() == name) return object.get();
        if (GameObject* found = object->FindChild(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
