#pragma once
// Player component that hands every state change of the level to the state behaviours on the
// player car's root object.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/IPlayerLevelStateBehaviour.h"
#include "game/flow/LevelState.h"
#include "game/player/IPlayerComponent.h"

class Level;
class PlayerCar;

class PlayerLevelStatesController : public engine::Component, public IPlayerComponent {
public:
    /// Collects the behaviours on the car's own object (not its children), in component order,
    /// and follows the level's state changes.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    void Deinitialize() override;

private:
    void _level_OnCurrentStateChanged(LevelState state);

    engine::Ref<Level> _level;
    engine::Ref<PlayerCar> _playerCar;
    std::vector<engine::Ref<IPlayerLevelStateBehaviour>> _playerLevelStateBehaviours;
};
