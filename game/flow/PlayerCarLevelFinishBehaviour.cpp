/*
 * Maps the closing level states to object switches and an animator trigger; each reference is
 * optional and skipped when absent.
 */
#include "game/flow/PlayerCarLevelFinishBehaviour.h"

#include "engine/media/Animator.h"
#include "game/flow/SceneObjectSwitch.h"

void PlayerCarLevelFinishBehaviour::SetState(LevelState state) {
    switch (state) {
        case LevelState::FinishMoveOut:
            SetActiveIfPresent(_inCarObject, false);
            SetActiveIfPresent(_outCarObject, true);
            break;
        case LevelState::Parking:
            if (_animator) _animator->SetTrigger("Finish");
            break;
        case LevelState::Finished:
            // Nothing here switches it off again; the start behaviour does that for its own camera
            // reference on OutCar.
            SetActiveIfPresent(_resultCamera, true);
            break;
        default:
            break;
    }
}
