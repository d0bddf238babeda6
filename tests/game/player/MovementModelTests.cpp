// The movement model: the timed lane change, cruising, the gears, following, the finish's
// forced drive and the input handler.
//
// Numbers below come from PlayerWorld's defaults: frames of 1/64 s, cruising speed 10, braking
// 20 units/s², the way out 0.5 s and the way back 0.25 s (curve factor 1), gears topping out at
// 20 and 40 scaled by the speed coefficient 1.5 (so 30 and 60), and 20 units/s² of acceleration
// doubled by the acceleration coefficient: 0.625 of speed per frame.

#include <cmath>
#include <string>
#include <vector>

#include "Finger.h"
#include "PlayerWorld.h"
#include "game/flow/GameEvents.h"
#include "game/player/GameScreen.h"

namespace {

// Every factor is exactly representable in binary, so the product 20 × 1/64 × 2 = 0.625 carries no
// rounding and the expected speeds built from it can be compared as text.
constexpr float kAccelerationStep = 20.0f * PlayerWorld::kStep * PlayerWorld::kAccelerationCoeff;

/// The speed and gear events of the movement model, in the order they come.
class SpeedAndGearLog {
public:
    // The handlers are registered with this object's address, so the log has to stay where it was
    // built and go before the movement component does.
    explicit SpeedAndGearLog(PlayerMovementController& movement) : _movement(movement) {
        _movement.OnSpeedChanged.Subscribe<&SpeedAndGearLog::OnSpeedChanged>(this);
        _movement.OnGearUpdated.Subscribe<&SpeedAndGearLog::OnGearUpdated>(this);
    }
    // The controller belongs to the fixture and outlives a log local to a test, so both handlers
    // come off here; otherwise a later event would call into a dead object.
    ~SpeedAndGearLog() {
        _movement.OnSpeedChanged.Unsubscribe<&SpeedAndGearLog::OnSpeedChanged>(this);
        _movement.OnGearUpdated.Unsubscribe<&SpeedAndGearLog::OnGearUpdated>(this);
    }

    // Both events append to one list, which shows their order relative to each other; two separate
    // recorders could not.
    std::vector<std::string> lines;

private:
    void OnSpeedChanged(float speed) { lines.push_back("speed " + std::to_string(speed)); }
    void OnGearUpdated(const GearInfo& gear, float factor) {
        // MaxSpeed is the gear's own figure, not scaled by the speed coefficient: the second gear
        // is logged as 40, although it tops out at 60.
        lines.push_back("gear " + std::to_string(gear.MaxSpeed()) + " " + std::to_string(factor));
    }

    PlayerMovementController& _movement;
};

using MovementModel = PlayerWorld;

TEST_F(MovementModel, StandsUprightInTheSafeLaneAtTheStartDistanceUntilTheLevelStarts) {
    Step(3);

    const engine::Transform& carTransform = car->GetTransform();
    EXPECT_NEAR(carTransform.Position().x, kSafeLaneX, 1e-4f);
    EXPECT_NEAR(carTransform.Position().z, 20.0f, 1e-4f);
    // A dot product of 1 between unit vectors means they point the same way. Up and forward
    // together fix the whole rotation, not just the heading.
    EXPECT_NEAR(glm::dot(carTransform.Up(), engine::Vectors::Up), 1.0f, 1e-5f) << "upright";
    EXPECT_NEAR(glm::dot(carTransform.Forward(), engine::Vectors::Forward), 1.0f, 1e-5f) << "nose along the road";
    EXPECT_EQ(movement->MaxSpeed(), 0.0f) << "no upgrade applied before the first start";

    StartDriving();
    // The start is what brings the coefficient in: 40 × 1.5 = 60.
    EXPECT_FLOAT_EQ(movement->MaxSpeed(), 40.0f * kSpeedCoeff);
}

TEST_F(MovementModel, LaneChangeIsTimedInEqualStepsAndALongHoldDoesNotLengthenTheWayBack) {
    StartDriving();
    Recorder offsets(movement->OnOffsetChanged);

    PressFinger();
    // 32 frames of 1/64 s make the 0.5 s way out, so each frame adds exactly 1/32 and the factors
    // can be compared without a tolerance. At frame 16 the factor 0.5 puts the car midway between
    // x = 4 and x = -4.
    for (int frame = 1; frame <= 32; ++frame) {
        Step();
        ASSERT_EQ(offsets.calls.back(), std::make_tuple(true, static_cast<float>(frame) / 32.0f)) << "frame " << frame;
        if (frame == 16) {
            EXPECT_NEAR(CarX(), 0.0f, 1e-4f) << "half way across at a quarter second";
        }
    }
    EXPECT_NEAR(CarX(), kOncomingLaneX, 1e-4f) << "fully out after LeftOffsetDuration";

    // Eight more frames bring the factor to 40/32 = 1.25, which sets up the release below: the way
    // back has to start from 1, not from 1.25.
    Step(8);
    EXPECT_GT(std::get<float>(offsets.calls.back()), 1.0f) << "the factor is not clamped";
    EXPECT_NEAR(CarX(), kOncomingLaneX, 1e-4f) << "the offset is";

    const float speedAtRelease = movement->Speed();
    EXPECT_GT(speedAtRelease, 10.0f) << "above the cruising speed: the way back must not brake";
    // Attached before the finger lifts, so a speed change raised by the release itself would be
    // caught as well.
    Recorder speeds(movement->OnSpeedChanged);
    LiftFinger();
    offsets.calls.clear();
    // The way back takes 1/16 off per frame, so 16 frames lead from 1 to exactly 0. Starting from
    // the unclamped 1.25 would take 20.
    Step(16);
    ASSERT_EQ(offsets.calls.size(), 16u) << "RightOffsetDuration of 0.25 s, whatever the hold";
    EXPECT_EQ(offsets.calls.back(), std::make_tuple(false, 0.0f));
    EXPECT_NEAR(CarX(), kSafeLaneX, 1e-4f);
    EXPECT_TRUE(speeds.calls.empty()) << "the speed is frozen while moving back";
    EXPECT_EQ(movement->Speed(), speedAtRelease);

    Step();
    EXPECT_EQ(offsets.calls.size(), 16u) << "in the safe lane the offset stays put";
    EXPECT_LT(movement->Speed(), speedAtRelease) << "braking towards the cruising speed resumes";
}

TEST_F(MovementModel, ReleasingPartWayReturnsFromWhereTheCarIs) {
    MovementTuning tuning;
    tuning.rightDurationFactor = 2.0f;  // the way back at twice its base duration: 0.5 s in all
    StartNewAttempt(tuning);
    StartDriving();
    Recorder offsets(movement->OnOffsetChanged);

    PressFinger();
    // 0.05 is no binary fraction, unlike kStep, so the sum 0.2 / 0.5 = 0.4 is only checked to a
    // tolerance.
    game.Step(4, 0.05f);  // 0.2 s of the 0.5 s way out
    ASSERT_NEAR(std::get<float>(offsets.calls.back()), 0.4f, 1e-5f);

    LiftFinger();
    offsets.calls.clear();
    // More frames than the return needs, so the count of reports also shows that it stops by
    // itself.
    Step(20);
    // 0.4 × 0.25 s × 2 = 0.2 s = 12.8 frames: the thirteenth lands at or just below 0.
    ASSERT_EQ(offsets.calls.size(), 13u);
    const float lastFactor = std::get<float>(offsets.calls.back());
    EXPECT_LE(lastFactor, 0.0f);
    // One frame changes the factor by (1/64) / 0.5 = 1/32, so the last value may overshoot 0 by
    // less than that. The car's offset must not follow it below 0.
    EXPECT_GT(lastFactor, -kStep / (2.0f * 0.25f));
    EXPECT_NEAR(CarX(), kSafeLaneX, 1e-5f) << "the offset ends at exactly 0";
}

TEST_F(MovementModel, BrakesToTheCruisingSpeedExactlyAndLeavesItAlone) {
    StartDriving();
    // Set above the cruising speed with no finger down, so the car brakes: 11 loses 0.3125 a frame
    // down to 10.0625, and the fourth frame would reach 9.75 but stops at 10.
    movement->SetSpeed(11.0f);

    std::vector<float> speeds;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        speeds.push_back(movement->Speed());
    }
    EXPECT_EQ(speeds, (std::vector<float>{10.6875f, 10.375f, 10.0625f, 10.0f})) << "20 × 1/64 a frame, never below 10";

    Recorder atCruisingSpeed(movement->OnSpeedChanged);
    Step(3);
    EXPECT_TRUE(atCruisingSpeed.calls.empty()) << "exactly at the cruising speed nothing is assigned";
}

TEST_F(MovementModel, AGearShiftTakesAStepOfItsOwnAndEachStepReportsSpeedTwiceThenTheGear) {
    StartDriving();
    // The speed is set before the press because a finger-down selects the gear from the current
    // speed; 29.95 still lies below 30, so gear 0 is kept.
    movement->SetSpeed(30.0f - 0.05f);  // within 0.1 of gear 0's scaled top speed
    PressFinger();
    ASSERT_EQ(movement->CurrentGear().MaxSpeed(), 20.0f);

    // Attached after the press, so the log holds only what the steps themselves raise.
    SpeedAndGearLog log(*movement);
    Step();
    EXPECT_TRUE(log.lines.empty()) << "the shift changes nothing else";
    EXPECT_EQ(movement->Speed(), 29.95f);
    EXPECT_EQ(movement->CurrentGear().MaxSpeed(), 40.0f);

    Step();
    // 29.95 + 0.625 = 30.575 is far below the top speed of 60, so the clamp changes nothing and
    // both speed lines read the same.
    const std::string speed = "speed " + std::to_string(29.95f + kAccelerationStep);
    EXPECT_EQ(log.lines, (std::vector<std::string>{speed, speed, "gear " + std::to_string(40.0f) + " 0.500000"}))
        << "after the addition, after the clamp, then the gear";
}

TEST_F(MovementModel, TheTopGearClampsAtTheTopSpeedAndThenHolds) {
    StartDriving();
    // 59.5 is more than 0.1 below the scaled top speed of 60, so one acceleration step still runs:
    // 60.125, cut to 60.
    movement->SetSpeed(59.5f);
    PressFinger();
    ASSERT_EQ(movement->CurrentGear().MaxSpeed(), 40.0f);

    Recorder gearSteps(movement->OnGearUpdated);
    Step();
    EXPECT_EQ(movement->Speed(), 60.0f) << "59.5 + 0.625 clamped to the scaled top speed";

    // At 60 the gear is used up and there is none to shift to, so these five frames raise no
    // further gear event.
    Step(5);
    EXPECT_EQ(movement->Speed(), 60.0f);
    EXPECT_EQ(gearSteps.calls.size(), 1u) << "no acceleration step once the top gear is used up";
    EXPECT_EQ(movement->CurrentGear().MaxSpeed(), 40.0f) << "no gear beyond the last";
}

TEST_F(MovementModel, FollowingTakesTheCarsSpeedAtOnceAndOffersTheHintOncePerController) {
    Recorder hints(GameEvents::OnTutorialActivityChanged);
    // The rig stands at z = 500, far from the player at z = 20; the contact comes from the Enter
    // call below, not from driving up to it.
    const TrafficRig slowCar = AddTrafficCar(7.0f);
    StartDriving();
    movement->SetSpeed(10.0f);

    Enter(slowCar, Kind::Forward);
    // Braking at the usual rate would only reach 9.6875 in this frame, so 7 can only come from
    // taking over the other car's speed.
    Step();
    EXPECT_EQ(movement->Speed(), 7.0f) << "no gradual braking behind a car";

    // With the frame above this makes 320 frames, exactly 5 s, and the hint still waits for the
    // next one.
    Step(319);
    EXPECT_TRUE(hints.calls.empty()) << "not before 5 s";
    Step();
    ASSERT_EQ(hints.calls, (std::vector<std::tuple<bool>>{{true}}));

    PressFinger();
    EXPECT_EQ(hints.calls.back(), std::make_tuple(false)) << "a finger-down hides it";
    LiftFinger();
    Step(40);  // back in the safe lane
    Exit(slowCar, Kind::Forward);

    // Follow again, also in a new attempt on the same controller: the hint never returns.
    StartNewAttempt();
    const TrafficRig nextCar = AddTrafficCar(6.0f);
    StartDriving();
    Enter(nextCar, Kind::Forward);
    // Six seconds of following, one more than the hint needs, so a hint offered again would have
    // shown up by now.
    Step(6 * 64);
    EXPECT_EQ(movement->Speed(), 6.0f);
    // Still the one showing and the one hiding from the first attempt.
    EXPECT_EQ(hints.calls.size(), 2u);
    PressFinger();
    EXPECT_EQ(hints.calls.size(), 3u) << "but every finger-down still hides it";
}

TEST_F(MovementModel, ForceMovingReturnsToTheSafeLaneAndTheDistanceComesFromOutside) {
    StartDriving();
    movement->SetSpeed(10.0f);
    Recorder offsets(movement->OnOffsetChanged);
    Recorder distances(movement->OnCurrentDistanceChanged);

    movement->SetIsForceMoving(true);
    PressFinger();  // the finish ignores the finger
    Step(3);
    ASSERT_EQ(offsets.calls.size(), 3u);
    for (const auto& [isLeft, factor] : offsets.calls) {
        EXPECT_FALSE(isLeft);
        // Each frame takes off (1/64) / 0.25 = 1/16 starting from 0 again, so the second and third
        // reports are not -2/16 and -3/16.
        EXPECT_EQ(factor, -1.0f / 16.0f) << "one frame's worth below 0, not accumulating";
    }
    EXPECT_NEAR(CarX(), kSafeLaneX, 1e-4f);
    // At speed 10 three frames would have added about 0.47 to the start distance of 20.
    EXPECT_EQ(distances.calls.back(), std::make_tuple(20.0f)) << "the speed no longer moves the car";

    // The new distance reaches the event and the car with the next step. The road runs straight
    // along z, so z equals the distance.
    movement->SetTravelledDistance(100.0f);
    Step();
    EXPECT_EQ(distances.calls.back(), std::make_tuple(100.0f));
    EXPECT_NEAR(car->GetTransform().Position().z, 100.0f, 1e-3f);
}

TEST_F(MovementModel, AFingerDownWhileMovingReportsItAndReselectsTheGear) {
    Recorder activity(movement->OnAccelerationActivityChanged);
    // Set before the start and kept through it: the press before the start leaves gear 0 in place,
    // while the one after it selects by this speed.
    movement->SetSpeed(45.0f);

    PressFinger();
    LiftFinger();
    EXPECT_TRUE(activity.calls.empty()) << "before the start only the finger is recorded";
    EXPECT_EQ(movement->CurrentGear().MaxSpeed(), 20.0f);

    StartDriving();
    PressFinger();
    EXPECT_EQ(activity.calls, (std::vector<std::tuple<bool>>{{true}}));
    EXPECT_EQ(movement->CurrentGear().MaxSpeed(), 40.0f) << "45 lies in the second gear (30..60)";
    LiftFinger();
    EXPECT_EQ(activity.calls.back(), std::make_tuple(false));
}

}  // namespace
