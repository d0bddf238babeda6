#pragma once
// How a player car drives: cruising and contusion speeds, the timing of the lane change, and its
// gears. The gear list is never empty and rises in top speed.

#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Authoring.h"
#include "game/player/GearInfo.h"

class PlayerCarMovementSettings {
    template <class, class> friend struct engine::Authoring;

public:
    /// Cruising speed in the safe lane with no car ahead (units per second).
    [[nodiscard]] float AverageSpeed() const { return _averageSpeed; }
    /// Authored only; no behaviour reads it.
    [[nodiscard]] float MinSpeed() const { return _minSpeed; }
    /// Deceleration back to the cruising speed (units per second squared).
    [[nodiscard]] float BrakeAcceleration() const { return _brakeAcceleration; }
    /// Base seconds of the move into the oncoming lane.
    [[nodiscard]] float LeftOffsetDuration() const { return _leftOffsetDuration; }
    /// Speed ÷ MaxSpeed to the factor on the outward move's duration; positive over 0..1.
    [[nodiscard]] const engine::Curve& LeftDurationBySpeedCurve() const { return _leftDurationBySpeedCurve; }
    /// Base seconds of the move back into the safe lane.
    [[nodiscard]] float RightOffsetDuration() const { return _rightOffsetDuration; }
    /// Speed ÷ MaxSpeed to the factor on the return move's duration; positive over 0..1.
    [[nodiscard]] const engine::Curve& RightDurationBySpeedCurve() const { return _rightDurationBySpeedCurve; }
    /// Speed held while dazed after a crash (units per second).
    [[nodiscard]] float ContusionSpeed() const { return _contusionSpeed; }
    /// Seconds of scaled time the daze lasts.
    [[nodiscard]] float ContusionDuration() const { return _contusionDuration; }
    /// The gears, lowest first.
    [[nodiscard]] const std::vector<GearInfo>& GearInfos() const { return _gearInfos; }
    /// The last gear's top speed, without the speed upgrade; 0 for an empty gear list.
    [[nodiscard]] float MaxSpeed() const { return _gearInfos.empty() ? 0.0f : _gearInfos.back().MaxSpeed(); }

private:
    float _averageSpeed = 0.0f;
    float _minSpeed = 0.0f;
    float _brakeAcceleration = 20.0f;
    float _leftOffsetDuration = 0.0f;
    engine::Curve _leftDurationBySpeedCurve;
    float _rightOffsetDuration = 0.0f;
    engine::Curve _rightDurationBySpeedCurve;
    float _contusionSpeed = 0.0f;
    float _contusionDuration = 0.0f;
    std::vector<GearInfo> _gearInfos;
};
