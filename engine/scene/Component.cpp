/*
 * Reaches the scene and its services through _gameObject, which GameObject::Attach sets, so a
 * component's constructor must not call any of these.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }
Time& Component::GetTime() const { return GetScene().GetTime(); }
Random& Component::GetRandom() const { return GetScene().GetRandom(); }
const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is stored first so that the scene sees the new value when it works out whether the
    // component is switched on.
    GetScene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().GetRoutines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().GetRoutines().StopAll(*this); }

}  // namespace engine
