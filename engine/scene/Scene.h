#pragma once
// The scene: owns every object, runs the lifecycle and one frame at a time.
//
// Frame order (Step): time advances; queued UI input is delivered; Start for components not yet
// started; physics; Update on every enabled component of every active object in creation order;
// frame routines in start order; objects marked by Destroy are torn down and freed. Rendering
// happens after Step.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/EnabledComponentLists.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplatePool.h"

namespace engine {

class PhysicsWorld;
class UISystem;

struct RenderSettings {
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
};

/// A scene that only holds objects to look at (the content check builds objects to test their
/// animator bindings) does without a physics world; it must then be given no colliders or bodies.
enum class ScenePhysics : bool { Simulated, None };

class Scene {
public:
    explicit Scene(std::uint64_t randomSeed = 1, ScenePhysics physics = ScenePhysics::Simulated);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Tears every object down (OnDisable, OnDestroy) before freeing anything.
    ~Scene();

    /// The scene that is alive now; engine-wide lookups (singletons) use it.
    static Scene& Current();
    static bool HasCurrent();

    /// A new empty object at the top level or under `parent` (local pose zero).
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

    /// Builds a fresh tree from the template; with a parent, `keepWorldPose` keeps the pose
    /// the recipe gave it in the world. Awake and OnEnable run for the whole tree afterwards.
    GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr, bool keepWorldPose = true);
    /// Builds objects inside `build` with the same deferred Awake as a template.
    template <class Build>
    GameObject& Construct(Build&& build) {
        ++_buildDepth;
        GameObject& root = build(*this);
        FinishBuild(root);
        return root;
    }

    /// The scene's pool of the template's instances (made empty on first use): Take builds
    /// nothing while instances are idle, and destroying a taken one hands it back.
    TemplatePool& Pool(const Template& recipe);

    /// Marks the object and its descendants for teardown at the end of the frame.
    /// Null or already destroyed objects are ignored. The root of a pool's instance goes back
    /// to its pool instead of being freed.
    void Destroy(GameObject* object);

    /// One frame of `realDeltaSeconds` real time.
    void Step(float realDeltaSeconds);

    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] Random& GetRandom() { return _random; }
    [[nodiscard]] Resources& GetResources() { return _resources; }
    [[nodiscard]] RenderSettings& GetRenderSettings() { return _renderSettings; }
    [[nodiscard]] RoutineScheduler& GetRoutines() { return _routines; }
    [[nodiscard]] PhysicsWorld& GetPhysics() {
        assert(_physics && "this scene was made without physics (ScenePhysics::None)");
        return *_physics;
    }
    /// Null in a scene made without physics.
    [[nodiscard]] PhysicsWorld* FindPhysics() { return _physics.get(); }
    [[nodiscard]] UISystem& GetUI() { return *_ui; }

    /// Makes an outside service (the persistent store, an SDK) reachable from components.
    /// The scene does not own it; it must outlive the scene.
    template <class T>
    void ProvideService(T& service) {
        for (ServiceSlot& slot : _services) {
            if (slot.type == typeid(T)) {
                slot.service = &service;
                return;
            }
        }
        _services.push_back({typeid(T), &service});
    }
    /// The provided service of type T, or nullptr.
    template <class T>
    [[nodiscard]] T* FindService() const {
        for (const ServiceSlot& slot : _services) {
            if (slot.type == typeid(T)) return static_cast<T*>(slot.service);
        }
        return nullptr;
    }
    /// The provided service of type T; providing it is the application's job.
    template <class T>
    [[nodiscard]] T& GetService() const {
        T* service = FindService<T>();
        assert(service && "service was not provided to the scene");
        return *service;
    }

    /// Top-level objects in creation order, without the instances idle in pools.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    /// The first object with this name, depth first from the top level, or nullptr.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] std::size_t ObjectCount() const { return _objects.size(); }
    /// The first component of type T anywhere in the scene, switched on or not, or nullptr.
    /// It walks every object: look once and keep the result, not every frame.
    template <class T>
    [[nodiscard]] T* FindComponent() const {
        std::vector<GameObject*> roots;
        GetRootObjects(roots);
        for (const GameObject* root : roots) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
        return nullptr;
    }

    /// The components of the final class T that are switched on (enabled, on an active object), in
    /// the order they were attached. From the first call on the scene keeps the list as components
    /// switch on and off, so reading it every frame costs nothing; the first call looks through
    /// every object once.
    template <class T>
    [[nodiscard]] const std::vector<T*>& EnabledComponents() {
        if (const std::vector<T*>* kept = _enabledLists.Find<T>()) return *kept;
        EnabledListOf<T>& list = _enabledLists.Keep<T>();
        SwitchOnEnabled(list);
        return list.Members();
    }

    /// Brings the lifecycle of the object's tree up to date with its active and enabled flags.
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);

private:
    friend class GameObject;
    friend class TemplatePool;

    void Register(Component& component);
    /// Adds the components already switched on that the new list holds.
    void SwitchOnEnabled(EnabledList& list);
    void FinishBuild(GameObject& root);
    void RunStarts();
    void RunUpdates();
    void FreeDestroyed();
    void TearDown(GameObject& object);

    struct ServiceSlot {
        std::type_index type;
        void* service;
    };

    Time _time;
    Random _random;
    Resources _resources;
    RenderSettings _renderSettings;
    RoutineScheduler _routines{_time};
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<UISystem> _ui;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // in creation order, less those found without an Update
    std::uint64_t _attachments = 0;
    EnabledComponentLists _enabledLists;
    std::vector<GameObject*> _destroyQueue;
    // Working lists of the teardown and the hierarchy walks, kept so that they allocate only
    // until they have grown to the largest frame.
    std::vector<GameObject*> _destroyBatch;
    std::vector<GameObject*> _doomed;
    std::vector<GameObject*> _recycled;
    std::vector<Transform*> _visitScratch;
    std::vector<Component*> _componentScratch;
    std::vector<ServiceSlot> _services;
    std::vector<std::unique_ptr<TemplatePool>> _pools;
    std::size_t _pooledComponents = 0;  // of every instance the pools built
    int _buildDepth = 0;
    bool _tearingDown = false;
};

}  // namespace engine
