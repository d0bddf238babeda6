#pragma once
// One gear of the player car: its top speed, how hard it pulls across its band, and the camera
// field of view and engine pitch that go with it.

#include "engine/math/Curve.h"
#include "engine/scene/Authoring.h"

class GearInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// Authored lower speed; the band actually starts at the previous gear's top speed.
    [[nodiscard]] float StartSpeed() const { return _startSpeed; }
    /// Top speed before the speed upgrade (units per second).
    [[nodiscard]] float MaxSpeed() const { return _maxSpeed; }
    /// Speed ÷ scaled top speed to the factor between the two accelerations.
    [[nodiscard]] const engine::Curve& Curve() const { return _curve; }
    /// Units per second squared at curve value 0.
    [[nodiscard]] float MinAcceleration() const { return _minAcceleration; }
    /// Units per second squared at curve value 1.
    [[nodiscard]] float MaxAcceleration() const { return _maxAcceleration; }
    /// Field of view in degrees at factor 0.
    [[nodiscard]] float MinFOV() const { return _minFOV; }
    /// Field of view in degrees at factor 1.
    [[nodiscard]] float MaxFOV() const { return _maxFOV; }
    [[nodiscard]] const engine::Curve& FovCurve() const { return _fovCurve; }
    /// Engine pitch (1 = normal playback speed) at factor 0.
    [[nodiscard]] float MinPitch() const { return _minPitch; }
    /// Engine pitch at factor 1.
    [[nodiscard]] float MaxPitch() const { return _maxPitch; }
    [[nodiscard]] const engine::Curve& PitchCurve() const { return _pitchCurve; }

private:
    float _startSpeed = 0.0f;
    float _maxSpeed = 0.0f;
    engine::Curve _curve;
    float _minAcceleration = 0.0f;
    float _maxAcceleration = 0.0f;
    float _minFOV = 0.0f;
    float _maxFOV = 0.0f;
    engine::Curve _fovCurve;
    float _minPitch = 0.0f;
    float _maxPitch = 0.0f;
    engine::Curve _pitchCurve;
};
