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
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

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

    /// Marks the object and its descendants for teardown at the end of the frame.
    /// Null or already destroyed objects are ignored.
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

    /// Top-level objects in creation order.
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

    /// Brings the lifecycle of the object's tree up to date with its active and enabled flags.
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);

private:
    friend class GameObject;

    void Register(Component& component);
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
    std::vector<GameObject*> _destroyQueue;
    std::vector<ServiceSlot> _services;
    int _buildDepth = 0;
    bool _tearingDown = false;
};

}  // namespace engine
