#pragma once
// Finish side of the car's reactions to the level: the driver gets out, the car parks, and the
// result camera comes on.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/IPlayerLevelStateBehaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PlayerCarLevelFinishBehaviour : public engine::Component, public IPlayerLevelStateBehaviour {
    template <class, class> friend struct engine::Authoring;

public:
    /// FinishMoveOut: inside object off, outside object on. Parking: animator trigger "Finish".
    /// Finished: result camera on. Other states: nothing.
    void SetState(LevelState state) override;

private:
    engine::Ref<engine::GameObject> _outCarObject;
    engine::Ref<engine::GameObject> _inCarObject;
    engine::Ref<engine::GameObject> _resultCamera;
    engine::Ref<engine::Animator> _animator;
};
