#pragma once
// Player component that counts the overtakes since the last crash of this level attempt.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/IPlayerComponent.h"

class PlayerClearTrafficController;
class PlayerMovementController;
class TrafficCar;

class PlayerComboController : public engine::Component, public IPlayerComponent {
public:
    /// The new count: +1 per overtake, 0 on every crash (also when it was 0 already).
    engine::Event<int> OnCurrentComboChanged;

    /// Resets the count to 0 without an event and follows the clearing controller and the
    /// movement model on this object; the level is not used.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    void Deinitialize() override;

private:
    void _playerClearTrafficController_OnCleared(TrafficCar* trafficCar);
    void _playerMovementController_OnCrashed(PlayerCar* playerCar, TrafficCar* trafficCar);

    int _currentCombo = 0;
    engine::Ref<PlayerClearTrafficController> _playerClearTrafficController;
    engine::Ref<PlayerMovementController> _playerMovementController;
};
