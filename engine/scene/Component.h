#pragma once
// Base of every behaviour and piece of data attached to a scene object.
//
// Lifecycle, called by the scene: Awake when the object first becomes active in the hierarchy
// (for a template: after the whole tree is built, in hierarchy order); OnEnable each time the
// component becomes enabled on an active object; Start before its first Update; Update every
// frame while enabled; OnDisable; OnDestroy at the end of the frame in which its object was
// destroyed. Deactivating the object ends the routines the component owns. A component that does
// not override Update is called once and then left out of the frame's update walk.

#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
class Time;
class Random;
struct Collision;

class Component : public Object {
public:
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Scene& GetScene() const;
    [[nodiscard]] Time& GetTime() const;
    [[nodiscard]] Random& GetRandom() const;
    [[nodiscard]] const std::string& Name() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy, with OnEnable delivered.
    [[nodiscard]] bool IsActiveAndEnabled() const { return _enabledDelivered; }

    /// Runs the routine's first step at once; later steps follow in the routine phase.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    Component() : Object(SharesOwnersToken{}) {}

    /// Right after the component is attached, before Awake; for engine base classes.
    virtual void OnAttached() {}
    /// Its object is being taken again from a TemplatePool, where it went after OnDestroy: put
    /// back whatever state the template built that the component changed since (the pool puts
    /// back poses, active and enabled flags). Awake and OnEnable follow as for a new object.
    virtual void OnReused() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Nothing to do every frame: the scene stops calling it.
    virtual void Update() { _withoutUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplatePool;
    friend class EnabledList;

    // The flags first, in one byte: with the base's generation they fill its last word, and
    // every component, the transforms of all objects among them, is a word smaller.
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _enabledDelivered : 1 = false;
    bool _started : 1 = false;
    bool _withoutUpdate : 1 = false;
    GameObject* _gameObject = nullptr;
    std::uint64_t _attachOrder = 0;  ///< counts the scene's attachments
};

}  // namespace engine
