#pragma once
// Start side of the car's reactions to the level: the driver stands outside the car in the start
// scene and gets in during the start camera move.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/IPlayerLevelStateBehaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PlayerCarLevelStartBehaviour : public engine::Component, public IPlayerLevelStateBehaviour {
    template <class, class> friend struct engine::Authoring;

public:
    /// OutCar: outside object on, inside object and result camera off. InCar: inside object on,
    /// outside object off, animator trigger "Start". Other states: nothing.
    void SetState(LevelState state) override;

private:
    engine::Ref<engine::GameObject> _outCarObject;
    engine::Ref<engine::GameObject> _inCarObject;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _resultCamera;
};
