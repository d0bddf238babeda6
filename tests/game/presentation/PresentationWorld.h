#pragma once
// A level attempt for the presentation tests: a straight road, a player car with two gears, an
// engine sound and a camera, and a player controller carrying a movement model that the test
// drives by hand (speed, moving flags and events), the combo counter and the field-of-view and
// pitch controllers, initialised. Also animator controllers that record which triggers fired.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/scene/Authoring.h"
#include "game/flow/Level.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/presentation/PlayerCarFOVController.h"
#include "game/presentation/PlayerCarSoundController.h"
#include "support/GameSceneTest.h"
#include "support/LevelBuilder.h"
#include "support/PlayerCarBuilder.h"
#include "support/TriggerHistoryController.h"

namespace {

struct PresentationWorldContent {};

struct GearBands {
    float maxSpeed;
    float minFov, maxFov;
    float minPitch, maxPitch;
};

}  // namespace

template <>
struct engine::Authoring<GearInfo, PresentationWorldContent> {
    static void Apply(GearInfo& gear, const GearBands& bands) {
        gear._maxSpeed = bands.maxSpeed;
        // The pull is hardest at the bottom of the band: the tachometer shows 1 − pull, the
        // share of the gear's top speed.
        gear._curve = engine::Curve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
        gear._minFOV = bands.minFov;
        gear._maxFOV = bands.maxFov;
        gear._minPitch = bands.minPitch;
        gear._maxPitch = bands.maxPitch;
        // Half the factor, also past 0..1, so a clamped and a raw factor give different values.
        const engine::Curve halfTheFactor = engine::Curve::Linear({{-4.0f, -2.0f}, {4.0f, 2.0f}});
        gear._fovCurve = halfTheFactor;
        gear._pitchCurve = halfTheFactor;
    }
};

template <>
struct engine::Authoring<PlayerCarMovementSettings, PresentationWorldContent> {
    static std::shared_ptr<const PlayerCarMovementSettings> Make(const std::vector<GearBands>& gears) {
        auto settings = std::make_shared<PlayerCarMovementSettings>();
        settings->_leftDurationBySpeedCurve = engine::Curve::Constant(1.0f);
        settings->_rightDurationBySpeedCurve = engine::Curve::Constant(1.0f);
        for (const GearBands& bands : gears) {
            engine::Authoring<GearInfo, PresentationWorldContent>::Apply(settings->_gearInfos.emplace_back(), bands);
        }
        return settings;
    }
};

namespace {

using testing_support::SharedAuthoring;
using testing_support::TriggerHistoryController;

/// The movement model with its frame left to the test: nothing moves unless the test says so.
class HandDrivenMovementController : public PlayerMovementController {
public:
    /// As a level start would set it from the speed upgrade.
    void SetSpeedCoeff(float speedCoeff) { _speedCoeff = speedCoeff; }

protected:
    void Update() override {}
};

/// A controller of states that are only ever posed by Play (their clips do not run on their own),
/// after a first state "Rest".
inline std::shared_ptr<const engine::AnimatorController> PosedStatesController(const std::vector<std::string_view>& states) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "posed states";
    controller->states.push_back({"Rest", {1.0f, false, 0.0f, {}}});
    for (std::string_view state : states) controller->states.push_back({std::string(state), {1.0f, false, 0.0f, {}}});
    return controller;
}

class PresentationWorld : public testing_support::GameSceneTest {
public:
    /// A binary fraction, so times add up exactly.
    static constexpr float kStep = 1.0f / 64.0f;
    /// One second: long enough for a 0.1 s smoothing to settle.
    static constexpr int kSettleFrames = 64;
    static constexpr float kSpeedCoeff = 1.25f;
    static constexpr float kAuthoredFov = 55.0f;
    static constexpr float kAuthoredPitch = 0.9f;

protected:
    void SetUp() override { Build(); }

    void Step(int frames = 1) { game.Step(frames, kStep); }

    /// Moving by itself, as between the start and the finish sequences.
    void Drive() {
        movement->SetIsMoving(true);
        movement->SetIsForceMoving(false);
    }
    [[nodiscard]] const GearInfo& Gear(std::size_t index) const { return car->MovementSettings()->GearInfos()[index]; }

    Level* level = nullptr;
    PlayerCar* car = nullptr;
    engine::Camera* camera = nullptr;
    engine::AudioSource* engineSound = nullptr;
    PlayerController* controller = nullptr;
    HandDrivenMovementController* movement = nullptr;
    PlayerComboController* combo = nullptr;

private:
    void Build() {
        engine::GameObject& controllerObject = Scene().CreateObject("PlayerController");
        engine::GameObject& root = Scene().CreateObject("CarRoot", &controllerObject.GetTransform());
        controller = &controllerObject.AddComponent<PlayerController>();
        SharedAuthoring<PlayerController>::Apply(*controller, "tap", &root.GetTransform());
        movement = &controllerObject.AddComponent<HandDrivenMovementController>();
        combo = &controllerObject.AddComponent<PlayerComboController>();
        controllerObject.AddComponent<PlayerCarFOVController>();
        controllerObject.AddComponent<PlayerCarSoundController>();

        level = &Scene().CreateObject("Level").AddComponent<Level>();
        SharedAuthoring<Level>::LayRoad(*level, testing_support::StraightRoad(1000.0f), 20.0f, 900.0f);
        SharedAuthoring<Level>::Player(*level, *controller);

        engine::GameObject& carObject = Scene().CreateObject("PlayerCar");
        car = &carObject.AddComponent<PlayerCar>();
        // Scaled top speeds 25 and 50: the range runs from 60° and pitch 1 to 100° and pitch 3.
        SharedAuthoring<PlayerCar>::Apply(*car, "player_car_1",
                                          engine::Authoring<PlayerCarMovementSettings, PresentationWorldContent>::Make(
                                              {{20.0f, 60.0f, 80.0f, 1.0f, 2.0f}, {40.0f, 80.0f, 100.0f, 2.0f, 3.0f}}));
        engineSound = &carObject.AddComponent<engine::AudioSource>();
        engineSound->SetPitch(kAuthoredPitch);
        camera = &Scene().CreateObject("Camera", &carObject.GetTransform()).AddComponent<engine::Camera>();
        camera->SetFieldOfView(kAuthoredFov);

        movement->SetSpeedCoeff(kSpeedCoeff);
        controller->Initialize(*car, *level);
    }
};

}  // namespace
