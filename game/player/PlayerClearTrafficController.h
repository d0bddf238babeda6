#pragma once
// Player component that counts a car moving in the player's direction as overtaken when the
// player car enters its Clear volume, reports it and removes it from the road.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/IPlayerComponent.h"
#include "game/traffic/TrafficCarColliderType.h"

class TrafficCar;

class PlayerClearTrafficController : public engine::Component, public IPlayerComponent {
public:
    /// A traffic car was overtaken; raised before its object is destroyed (it goes at the end of
    /// the frame, so it is still present for every listener).
    engine::Event<TrafficCar*> OnCleared;

    /// Follows the car's trigger enters; the level is not used.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    void Deinitialize() override;

private:
    void _playerCar_OnTrafficCarTriggerEnter(TrafficCar* trafficCar, TrafficCarColliderType trafficCarColliderType);

    engine::Ref<PlayerCar> _playerCar;
};
