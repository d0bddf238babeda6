#pragma once
// A component on the player controller that follows the level attempt: the controller binds every
// one of them to the attempt's car and level, and releases them at the restart.

class Level;
class PlayerCar;

class IPlayerComponent {
public:
    virtual ~IPlayerComponent() = default;

    /// Binds to this attempt's car and level and subscribes to what the component needs. A
    /// controller that outlives restarts sees any number of Initialize / Deinitialize pairs.
    virtual void Initialize(PlayerCar& playerCar, Level& level) = 0;
    /// Removes exactly the handlers Initialize added. Harmless without a prior Initialize, twice
    /// in a row, and when the car or the level is already gone.
    virtual void Deinitialize() = 0;
};
