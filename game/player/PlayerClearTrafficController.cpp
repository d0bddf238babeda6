/*
 * Turns a Clear contact reported by the player car into an OnCleared event and then the removal of
 * that traffic car, from Initialize until Deinitialize.
 */
#include "game/player/PlayerClearTrafficController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerCar.h"
#include "game/traffic/TrafficCar.h"

void PlayerClearTrafficController::Initialize(PlayerCar& playerCar, Level& /*level*/) {
    _playerCar = playerCar;
    playerCar.OnTrafficCarTriggerEnter.Subscribe<&PlayerClearTrafficController::_playerCar_OnTrafficCarTriggerEnter>(this);
}

void PlayerClearTrafficController::Deinitialize() {
    // The reference may no longer resolve at release; the event would be gone with the car, so
    // there is nothing to unsubscribe from.
    if (PlayerCar* playerCar = _playerCar.Get()) {
        playerCar->OnTrafficCarTriggerEnter.Unsubscribe<&PlayerClearTrafficController::_playerCar_OnTrafficCarTriggerEnter>(this);
    }
}

void PlayerClearTrafficController::_playerCar_OnTrafficCarTriggerEnter(TrafficCar* trafficCar,
                                                                      TrafficCarColliderType trafficCarColliderType) {
    // Collision and Brake contacts come through the same event and are left to other listeners.
    if (trafficCarColliderType != TrafficCarColliderType::Clear) return;
    OnCleared.Raise(trafficCar);
    // Removed at the end of the frame: the other listeners of this contact still see the car.
    GetScene().Destroy(&trafficCar->GetGameObject());
}
