/*
 * Relays level state changes to the car's behaviours, from Initialize, which gathers them and
 * subscribes, until Deinitialize unsubscribes.
 */
#include "game/flow/PlayerLevelStatesController.h"

#include "engine/scene/GameObject.h"
#include "game/flow/Level.h"
#include "game/player/PlayerCar.h"

void PlayerLevelStatesController::Initialize(PlayerCar& playerCar, Level& level) {
    _playerCar = &playerCar;
    _level = &level;

    std::vector<IPlayerLevelStateBehaviour*> behaviours;
    playerCar.GetGameObject().GetComponents(behaviours);
    // Replaces the list of the previous attempt. Held as Refs, so a behaviour that is gone by the
    // next state change tests false and is skipped.
    _playerLevelStateBehaviours.assign(behaviours.begin(), behaviours.end());

    level.OnCurrentStateChanged.Subscribe<&PlayerLevelStatesController::_level_OnCurrentStateChanged>(this);
}

void PlayerLevelStatesController::Deinitialize() {
    if (Level* level = _level.Get()) {
        level->OnCurrentStateChanged.Unsubscribe<&PlayerLevelStatesController::_level_OnCurrentStateChanged>(this);
    }
    // With the reference cleared, a second Deinitialize finds no level and does nothing.
    _level.Reset();
}

void PlayerLevelStatesController::_level_OnCurrentStateChanged(LevelState state) {
    for (const engine::Ref<IPlayerLevelStateBehaviour>& behaviour : _playerLevelStateBehaviours) {
        if (behaviour) behaviour->SetState(state);
    }
}
