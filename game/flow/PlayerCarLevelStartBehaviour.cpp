/*
 * Maps the opening level states to object switches and an animator trigger, skipping absent
 * references.
 */
#include "game/flow/PlayerCarLevelStartBehaviour.h"

#include "engine/media/Animator.h"
#include "game/flow/SceneObjectSwitch.h"

void PlayerCarLevelStartBehaviour::SetState(LevelState state) {
    switch (state) {
        case LevelState::OutCar:
            SetActiveIfPresent(_outCarObject, true);
            SetActiveIfPresent(_inCarObject, false);
            // A car that goes through OutCar again may still have this camera on from an earlier
            // finish.
            SetActiveIfPresent(_resultCamera, false);
            break;
        case LevelState::InCar:
            SetActiveIfPresent(_outCarObject, false);
            SetActiveIfPresent(_inCarObject, true);
            if (_animator) _animator->SetTrigger("Start");
            break;
        default:
            break;
    }
}
