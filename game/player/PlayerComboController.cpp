/*
 * Turns the events of two sibling components into a running count: an overtake adds one, a crash
 * sets it back to zero, and both handlers report the result. The siblings are looked up on this
 * component's own object in Initialize, and the stored references let Deinitialize unsubscribe
 * from the same ones.
 */
#include "game/player/PlayerComboController.h"

#include "engine/scene/GameObject.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerMovementController.h"

void PlayerComboController::Initialize(PlayerCar& /*playerCar*/, Level& /*level*/) {
    _currentCombo = 0;
    // An absent sibling only costs its own subscription: without the movement controller the count
    // would never fall during an attempt.
    _playerClearTrafficController = GetGameObject().GetComponent<PlayerClearTrafficController>();
    _playerMovementController = GetGameObject().GetComponent<PlayerMovementController>();
    if (PlayerClearTrafficController* clearing = _playerClearTrafficController.Get()) {
        clearing->OnCleared.Subscribe<&PlayerComboController::_playerClearTrafficController_OnCleared>(this);
    }
    if (PlayerMovementController* movement = _playerMovementController.Get()) {
        movement->OnCrashed.Subscribe<&PlayerComboController::_playerMovementController_OnCrashed>(this);
    }
}

void PlayerComboController::Deinitialize() {
    if (PlayerClearTrafficController* clearing = _playerClearTrafficController.Get()) {
        clearing->OnCleared.Unsubscribe<&PlayerComboController::_playerClearTrafficController_OnCleared>(this);
    }
    if (PlayerMovementController* movement = _playerMovementController.Get()) {
        movement->OnCrashed.Unsubscribe<&PlayerComboController::_playerMovementController_OnCrashed>(this);
    }
}

void PlayerComboController::_playerClearTrafficController_OnCleared(TrafficCar* trafficCar) {
    if (!trafficCar) return;
    // Raised after the increment, so three overtakes, a crash and another overtake report 1, 2, 3,
    // 0, 1.
    ++_currentCombo;
    OnCurrentComboChanged.Raise(_currentCombo);
}

void PlayerComboController::_playerMovementController_OnCrashed(PlayerCar* /*playerCar*/, TrafficCar* /*trafficCar*/) {
    _currentCombo = 0;
    OnCurrentComboChanged.Raise(_currentCombo);
}
