#pragma once
// A level attempt for the player tests: a straight 1 km road along +z (safe lane at x = +4, the
// oncoming lane at x = -4), the upgrades registry, a player car with tunable movement settings,
// and a player controller carrying the movement, clearing and combo components, initialised.
// Traffic cars are built by hand with one trigger volume of each kind.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Authoring.h"
#include "game/flow/Level.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/PlayerUpgradeSettingsAcceleration.h"
#include "game/progression/PlayerUpgradeSettingsSpeed.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace {

struct PlayerTestContent {};

struct GearTuning {
    float maxSpeed;
    float curveValue;
    float minAcceleration;
    float maxAcceleration;
};

/// Movement settings with constant curves, so every step is easy to work out by hand.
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

}  // namespace

template <>
struct engine::Authoring<GearInfo, PlayerTestContent> {
    static void Apply(GearInfo& gear, const GearTuning& tuning) {
        gear._maxSpeed = tuning.maxSpeed;
        gear._curve = engine::Curve::Constant(tuning.curveValue);
        gear._minAcceleration = tuning.minAcceleration;
        gear._maxAcceleration = tuning.maxAcceleration;
    }
};

template <>
struct engine::Authoring<PlayerCarMovementSettings, PlayerTestContent> {
    static std::shared_ptr<const PlayerCarMovementSettings> Make(const MovementTuning& tuning) {
        auto settings = std::make_shared<PlayerCarMovementSettings>();
        settings->_averageSpeed = tuning.averageSpeed;
        settings->_brakeAcceleration = tuning.brakeAcceleration;
        settings->_leftOffsetDuration = tuning.leftOffsetDuration;
        settings->_leftDurationBySpeedCurve = engine::Curve::Constant(tuning.leftDurationFactor);
        settings->_rightOffsetDuration = tuning.rightOffsetDuration;
        settings->_rightDurationBySpeedCurve = engine::Curve::Constant(tuning.rightDurationFactor);
        settings->_contusionSpeed = tuning.contusionSpeed;
        settings->_contusionDuration = tuning.contusionDuration;
        for (const GearTuning& gearTuning : tuning.gears) {
            GearInfo& gear = settings->_gearInfos.emplace_back();
            engine::Authoring<GearInfo, PlayerTestContent>::Apply(gear, gearTuning);
        }
        return settings;
    }
};

template <>
struct engine::Authoring<Level, PlayerTestContent> {
    static void Apply(Level& level, float startDistance) {
        bezier::RoadPathDescription straight;
        straight.anchors = {{{0.0f, 0.0f, 0.0f}, {}, {}}, {{0.0f, 0.0f, 1000.0f}, {}, {}}};
        auto path = std::make_shared<const bezier::RoadPath>(straight);
        level._roadMesh = std::make_shared<const bezier::RoadMesh>(*path, bezier::RoadMeshSettings{.roadWidth = 8.0f});
        level._roadPath = std::move(path);
        level._startDistance = startDistance;
        level._targetDistance = 900.0f;
    }
};

template <>
struct engine::Authoring<PlayerCar, PlayerTestContent> {
    static void Apply(PlayerCar& car, std::shared_ptr<const PlayerCarMovementSettings> settings) {
        car._id = "player_car_1";
        car._movementSettings = std::move(settings);
    }
};

template <>
struct engine::Authoring<PlayerController, PlayerTestContent> {
    static void Apply(PlayerController& controller, engine::Transform& root) {
        controller._rootTransform = root;
        controller._controlType = "tap";
    }
};

template <>
struct engine::Authoring<TrafficCar, PlayerTestContent> {
    static void Apply(TrafficCar& car, float speed, engine::Rigidbody& body, engine::GameObject& collidersObject,
                      engine::Transform& marker) {
        car._speed = speed;
        car._rigidbody = body;
        car._collidersObject = collidersObject;
        car._maxTransformPosition = marker;
        car._carTransform = car.GetTransform();
    }
};

template <>
struct engine::Authoring<TrafficCarCollider, PlayerTestContent> {
    static void Apply(TrafficCarCollider& volume, TrafficCarColliderType kind) { volume._trafficCarColliderType = kind; }
};

template <>
struct engine::Authoring<PlayerUpgradeSettings, PlayerTestContent> {
    static void Apply(PlayerUpgradeSettings& settings, PlayerUpgradeType type, std::string typeName) {
        settings._upgradeType = type;
        settings._typeName = std::move(typeName);
    }
};

template <>
struct engine::Authoring<PlayerUpgradeSettingsSpeed, PlayerTestContent> {
    static std::shared_ptr<const PlayerUpgradeSettings> Make(float coefficient) {
        auto settings = std::make_shared<PlayerUpgradeSettingsSpeed>();
        engine::Authoring<PlayerUpgradeSettings, PlayerTestContent>::Apply(*settings, PlayerUpgradeType::Speed,
                                                                            "PlayerCarUpgradeSpeed");
        settings->_speedUpgradeInfos.emplace_back()._speedCoeff = coefficient;
        return settings;
    }
};

template <>
struct engine::Authoring<PlayerUpgradeSettingsAcceleration, PlayerTestContent> {
    static std::shared_ptr<const PlayerUpgradeSettings> Make(float coefficient) {
        auto settings = std::make_shared<PlayerUpgradeSettingsAcceleration>();
        engine::Authoring<PlayerUpgradeSettings, PlayerTestContent>::Apply(*settings, PlayerUpgradeType::Acceleration,
                                                                            "PlayerCarUpgradeAcceleration");
        settings->_accelerationUpgradeInfos.emplace_back()._accelerationCoeff = coefficient;
        return settings;
    }
};

template <>
struct engine::Authoring<PlayerCarUpgradesController, PlayerTestContent> {
    static void Apply(PlayerCarUpgradesController& registry, float speedCoeff, float accelerationCoeff) {
        registry._upgradesSettings = {
            engine::Authoring<PlayerUpgradeSettingsSpeed, PlayerTestContent>::Make(speedCoeff),
            engine::Authoring<PlayerUpgradeSettingsAcceleration, PlayerTestContent>::Make(accelerationCoeff)};
    }
};

namespace {

using Kind = TrafficCarColliderType;
constexpr std::array kAllKinds{Kind::Forward, Kind::Middle, Kind::Backward, Kind::Brake, Kind::Collision, Kind::Clear};

/// Collects every payload an event delivers, in order, while it lives. Make it a local of the
/// test body: it unsubscribes when it goes, before the scene is torn down.
template <class... Args>
class Recorder {
public:
    explicit Recorder(engine::Event<Args...>& event) : _event(event) {
        _event.template Subscribe<&Recorder::Record>(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { _event.template Unsubscribe<&Recorder::Record>(this); }

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    void Record(Args... args) { calls.emplace_back(args...); }

    engine::Event<Args...>& _event;
};

/// A traffic car standing still on its own, with one trigger volume of each kind under its
/// colliders object.
struct TrafficRig {
    TrafficCar* car = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* collidersObject = nullptr;
    std::array<engine::BoxCollider*, kAllKinds.size()> volumes{};

    [[nodiscard]] engine::Collider& Volume(Kind kind) const { return *volumes[static_cast<std::size_t>(kind)]; }
};

/// The movement model with its brake hook counted.
class BrakeCountingMovementController : public PlayerMovementController {
public:
    int breakInternalCalls = 0;

protected:
    void BreakInternal() override { ++breakInternalCalls; }
};

class PlayerWorld : public ::testing::Test {
public:
    /// A binary fraction, so lane factors and speeds add up exactly.
    static constexpr float kStep = 1.0f / 64.0f;
    static constexpr float kSpeedCoeff = 1.5f;
    static constexpr float kAccelerationCoeff = 2.0f;
    /// Safe lane and oncoming lane on the straight road (W = 8).
    static constexpr float kSafeLaneX = 4.0f;
    static constexpr float kOncomingLaneX = -4.0f;

protected:
    void SetUp() override { Build(); }

    void TearDown() override {
        game.TearDown();
        EXPECT_TRUE(testing_support::StaticEventsWithHandlers().empty())
            << testing::PrintToString(testing_support::StaticEventsWithHandlers());
    }

    /// Ends the current attempt and begins another on the same controller and level, with a new
    /// car of these settings; the old car goes at the end of the frame.
    void StartNewAttempt(const MovementTuning& tuning = {}) {
        controller->Deinitialize();
        Scene().Destroy(&car->GetGameObject());
        car = &AddPlayerCar(tuning);
        controller->Initialize(*car, *level);
    }

    engine::Scene& Scene() { return game.Scene(); }

    Level& AddLevel(float startDistance = 20.0f) {
        Level& added = Scene().CreateObject("Level").AddComponent<Level>();
        engine::Authoring<Level, PlayerTestContent>::Apply(added, startDistance);
        return added;
    }

    PlayerCar& AddPlayerCar(const MovementTuning& tuning = {}) {
        PlayerCar& added = Scene().CreateObject("PlayerCar").AddComponent<PlayerCar>();
        engine::Authoring<PlayerCar, PlayerTestContent>::Apply(
            added, engine::Authoring<PlayerCarMovementSettings, PlayerTestContent>::Make(tuning));
        return added;
    }

    TrafficRig AddTrafficCar(float speed, const engine::Vector3& position = {0.0f, 0.0f, 500.0f}) {
        TrafficRig rig;
        Scene().Construct([&](engine::Scene& built) -> engine::GameObject& {
            engine::GameObject& root = built.CreateObject("TrafficCar");
            root.GetTransform().SetPosition(position);
            rig.body = &root.AddComponent<engine::Rigidbody>();
            rig.body->SetKinematic(true);
            rig.collidersObject = &built.CreateObject("Colliders", &root.GetTransform());
            for (Kind kind : kAllKinds) {
                engine::GameObject& volume = built.CreateObject("Volume", &rig.collidersObject->GetTransform());
                engine::Authoring<TrafficCarCollider, PlayerTestContent>::Apply(volume.AddComponent<TrafficCarCollider>(), kind);
                engine::BoxCollider& box = volume.AddComponent<engine::BoxCollider>();
                box.SetTrigger(true);
                rig.volumes[static_cast<std::size_t>(kind)] = &box;
            }
            engine::GameObject& marker = built.CreateObject("Max", &root.GetTransform());
            rig.car = &root.AddComponent<TrafficCar>();
            engine::Authoring<TrafficCar, PlayerTestContent>::Apply(*rig.car, speed, *rig.body, *rig.collidersObject,
                                                                    marker.GetTransform());
            return root;
        });
        return rig;
    }

    /// The player car starts and ends a contact with one of the rig's volumes, as the physics
    /// would report it.
    void Enter(const TrafficRig& rig, Kind kind) { car->OnTriggerEnter(rig.Volume(kind)); }
    void Exit(const TrafficRig& rig, Kind kind) { car->OnTriggerExit(rig.Volume(kind)); }

    void StartDriving() { level->OnLevelStarted.Raise(); }
    void Step(int frames = 1) { game.Step(frames, kStep); }
    [[nodiscard]] float CarX() const { return car->GetTransform().Position().x; }

    testing_support::GameTestScene game;
    Level* level = nullptr;
    PlayerCar* car = nullptr;
    PlayerController* controller = nullptr;
    BrakeCountingMovementController* movement = nullptr;
    PlayerClearTrafficController* clearing = nullptr;
    PlayerComboController* combo = nullptr;

private:
    void Build() {
        auto& registry = Scene().CreateObject("Upgrades").AddComponent<PlayerCarUpgradesController>();
        engine::Authoring<PlayerCarUpgradesController, PlayerTestContent>::Apply(registry, kSpeedCoeff, kAccelerationCoeff);
        registry.Initialize();

        level = &AddLevel();
        car = &AddPlayerCar();
        engine::GameObject& controllerObject = Scene().CreateObject("PlayerController");
        engine::GameObject& root = Scene().CreateObject("CarRoot", &controllerObject.GetTransform());
        controller = &controllerObject.AddComponent<PlayerController>();
        engine::Authoring<PlayerController, PlayerTestContent>::Apply(*controller, root.GetTransform());
        movement = &controllerObject.AddComponent<BrakeCountingMovementController>();
        clearing = &controllerObject.AddComponent<PlayerClearTrafficController>();
        combo = &controllerObject.AddComponent<PlayerComboController>();
        controller->Initialize(*car, *level);
    }
};

}  // namespace
