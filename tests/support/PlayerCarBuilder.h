#pragma once
// Player cars, their movement settings and player controllers for game tests.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Transform.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerController.h"
#include "support/SharedAuthoring.h"

namespace testing_support {

/// A gear whose pull curve is the constant `curveValue`.
struct GearTuning {
    float maxSpeed;
    float curveValue;
    float minAcceleration;
    float maxAcceleration;
};

/// Movement settings with constant curves, so every step is easy to work out by hand. The defaults
/// are the player tests' car: cruising at 10, braking at 20 units/s², out to the oncoming lane in
/// 0.5 s and back in 0.25 s, dazed for 2 s at speed 5 by a crash.
struct MovementTuning {
    float averageSpeed = 10.0f;
    float brakeAcceleration = 20.0f;
    float leftOffsetDuration = 0.5f;
    float leftDurationFactor = 1.0f;
    float rightOffsetDuration = 0.25f;
    float rightDurationFactor = 1.0f;
    float contusionSpeed = 5.0f;
    float contusionDuration = 2.0f;
    /// Accelerations 10..30 at curve value 0.5: 20 units/s² before the upgrade.
    std::vector<GearTuning> gears{{20.0f, 0.5f, 10.0f, 30.0f}, {40.0f, 0.5f, 10.0f, 30.0f}};
};

}  // namespace testing_support

template <>
struct engine::Authoring<GearInfo, testing_support::SharedBuilderTag> {
    static void Apply(GearInfo& gear, const testing_support::GearTuning& tuning) {
        gear._maxSpeed = tuning.maxSpeed;
        gear._curve = engine::Curve::Constant(tuning.curveValue);
        gear._minAcceleration = tuning.minAcceleration;
        gear._maxAcceleration = tuning.maxAcceleration;
    }
};

template <>
struct engine::Authoring<PlayerCarMovementSettings, testing_support::SharedBuilderTag> {
    static std::shared_ptr<const PlayerCarMovementSettings> Make(const testing_support::MovementTuning& tuning) {
        auto settings = std::make_shared<PlayerCarMovementSettings>();
        settings->_averageSpeed = tuning.averageSpeed;
        settings->_brakeAcceleration = tuning.brakeAcceleration;
        settings->_leftOffsetDuration = tuning.leftOffsetDuration;
        settings->_leftDurationBySpeedCurve = engine::Curve::Constant(tuning.leftDurationFactor);
        settings->_rightOffsetDuration = tuning.rightOffsetDuration;
        settings->_rightDurationBySpeedCurve = engine::Curve::Constant(tuning.rightDurationFactor);
        settings->_contusionSpeed = tuning.contusionSpeed;
        settings->_contusionDuration = tuning.contusionDuration;
        for (const testing_support::GearTuning& gearTuning : tuning.gears) {
            testing_support::SharedAuthoring<GearInfo>::Apply(settings->_gearInfos.emplace_back(), gearTuning);
        }
        return settings;
    }
};

template <>
struct engine::Authoring<PlayerCar, testing_support::SharedBuilderTag> {
    static void Apply(PlayerCar& car, std::string id, std::shared_ptr<const PlayerCarMovementSettings> settings) {
        car._id = std::move(id);
        car._movementSettings = std::move(settings);
    }
};

template <>
struct engine::Authoring<PlayerController, testing_support::SharedBuilderTag> {
    /// `root` is where the car hangs once initialised; none leaves it under the controller itself.
    static void Apply(PlayerController& controller, std::string controlType, engine::Transform* root = nullptr) {
        controller._controlType = std::move(controlType);
        if (root) controller._rootTransform = root;
    }
};
