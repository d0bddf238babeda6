#pragma once
// A level attempt for the player tests: a straight 1 km road along +z (safe lane at x = +4, the
// oncoming lane at x = -4), the upgrades registry, a player car with tunable movement settings,
// and a player controller carrying the movement, clearing and combo components (or what a
// derived world attaches instead), initialised. Traffic cars are built by hand with one trigger
// volume of each kind.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/Level.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "support/EventRecorder.h"
#include "support/GameSceneTest.h"
#include "support/LevelBuilder.h"
#include "support/PlayerCarBuilder.h"
#include "support/TrafficCarBuilder.h"
#include "support/UpgradesBuilder.h"

namespace {

using testing_support::MovementTuning;
using testing_support::Recorder;
using testing_support::SharedAuthoring;

using Kind = TrafficCarColliderType;
constexpr std::array kAllKinds{Kind::Forward, Kind::Middle, Kind::Backward, Kind::Brake, Kind::Collision, Kind::Clear};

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

class PlayerWorld : public testing_support::GameSceneTest {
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

    /// The components the player controller carries besides itself, attached before it is
    /// initialised: here the brake-counting movement model, the clearing and the combo counter.
    virtual void AddPlayerComponents(engine::GameObject& controllerObject) {
        movement = &controllerObject.AddComponent<BrakeCountingMovementController>();
        clearing = &controllerObject.AddComponent<PlayerClearTrafficController>();
        combo = &controllerObject.AddComponent<PlayerComboController>();
    }

    /// Ends the current attempt and begins another on the same controller and level, with a new
    /// car of these settings; the old car goes at the end of the frame.
    void StartNewAttempt(const MovementTuning& tuning = {}) {
        controller->Deinitialize();
        Scene().Destroy(&car->GetGameObject());
        car = &AddPlayerCar(tuning);
        controller->Initialize(*car, *level);
    }

    Level& AddLevel(float startDistance = 20.0f) {
        Level& added = Scene().CreateObject("Level").AddComponent<Level>();
        SharedAuthoring<Level>::LayRoad(added, testing_support::StraightRoad(1000.0f), startDistance, 900.0f);
        return added;
    }

    PlayerCar& AddPlayerCar(const MovementTuning& tuning = {}) {
        PlayerCar& added = Scene().CreateObject("PlayerCar").AddComponent<PlayerCar>();
        SharedAuthoring<PlayerCar>::Apply(added, "player_car_1",
                                          SharedAuthoring<PlayerCarMovementSettings>::Make(tuning));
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
                rig.volumes[static_cast<std::size_t>(kind)] =
                    &testing_support::AddTrafficVolume(built, *rig.collidersObject, "Volume", kind);
            }
            engine::GameObject& marker = built.CreateObject("Max", &root.GetTransform());
            rig.car = &root.AddComponent<TrafficCar>();
            SharedAuthoring<TrafficCar>::Wire(*rig.car, {.body = &root.GetTransform(),
                                                         .front = &marker.GetTransform(),
                                                         .rigidbody = rig.body,
                                                         .colliders = rig.collidersObject,
                                                         .speed = speed});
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

    Level* level = nullptr;
    PlayerCar* car = nullptr;
    PlayerController* controller = nullptr;
    BrakeCountingMovementController* movement = nullptr;
    PlayerClearTrafficController* clearing = nullptr;
    PlayerComboController* combo = nullptr;

private:
    void Build() {
        using namespace testing_support;
        AddUpgradesRegistry(Scene(), {SpeedUpgradeTable({{.coeff = kSpeedCoeff}}),
                                      AccelerationUpgradeTable({{.coeff = kAccelerationCoeff}})})
            .Initialize();

        level = &AddLevel();
        car = &AddPlayerCar();
        engine::GameObject& controllerObject = Scene().CreateObject("PlayerController");
        engine::GameObject& root = Scene().CreateObject("CarRoot", &controllerObject.GetTransform());
        controller = &controllerObject.AddComponent<PlayerController>();
        SharedAuthoring<PlayerController>::Apply(*controller, "tap", &root.GetTransform());
        AddPlayerComponents(controllerObject);
        controller->Initialize(*car, *level);
    }
};

}  // namespace
