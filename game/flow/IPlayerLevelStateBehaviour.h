#pragma once
// A behaviour on the player car's root that reacts to the level's states (driver in or out of
// the car, start and park animations, result camera).

#include "game/flow/LevelState.h"

class IPlayerLevelStateBehaviour {
public:
    virtual ~IPlayerLevelStateBehaviour() = default;

    /// Called on every change of the level's state, in the order of the car's components.
    virtual void SetState(LevelState state) = 0;
};
