#pragma once
// The numbers of a finished drive, handed to the result screen.

#include "game/flow/IData.h"

class ResultInfo final : public IData {
public:
    ResultInfo() = default;
    ResultInfo(float moveTime, float levelDistance, float maxCarSpeed)
        : _moveTime(moveTime), _levelDistance(levelDistance), _maxCarSpeed(maxCarSpeed) {}

    /// Seconds of scaled time the level spent driving (state Move).
    [[nodiscard]] float MoveTime() const { return _moveTime; }
    /// Target distance minus start distance: the nominal length of the drive.
    [[nodiscard]] float LevelDistance() const { return _levelDistance; }
    /// The car's top speed with the speed upgrade (units per second).
    [[nodiscard]] float MaxCarSpeed() const { return _maxCarSpeed; }

private:
    float _moveTime = 0.0f;
    float _levelDistance = 0.0f;
    float _maxCarSpeed = 0.0f;
};
