// The field of view and the engine pitch: gear targets through each gear's curve, the reduce
// routine after a release, and when the outputs hold still.
//
// PresentationWorld's gears: the first spans 60..80° and pitch 1..2, the second 80..100° and
// 2..3; both curves give half the factor. The top speed is 40 × 1.25 = 50.

#include "PresentationWorld.h"

namespace {

using FovAndPitch = PresentationWorld;

void ExpectOutputs(const engine::Camera& camera, const engine::AudioSource& engineSound, float fov, float pitch) {
    EXPECT_NEAR(camera.FieldOfView(), fov, 1e-3f);
    EXPECT_NEAR(engineSound.Pitch(), pitch, 1e-4f);
}

// A speed without a gear update or a release sets no target. The authored 55° and 0.9 lie below
// both gears' ranges, so any re-targeting would show.
TEST_F(FovAndPitch, KeepTheirAuthoredValuesUntilTheFirstAcceleration) {
    Drive();
    movement->SetSpeed(30.0f);
    Step(kSettleFrames);

    ExpectOutputs(*camera, *engineSound, kAuthoredFov, kAuthoredPitch);
}

TEST_F(FovAndPitch, FollowTheGearBandThroughItsCurveTheFieldOfViewAtAClampedFactor) {
    struct Case {
        float factor;
        float fov;
        float pitch;
        const char* why;
    };
    // Factor 0.5 reads 0.25 from the curve: 60 + 0.25 × 20 = 65 and 1 + 0.25 = 1.25. At 1.5 the
    // field of view is clamped to 1 and reads 0.5, while the pitch reads 0.75. The pitch is
    // limited after its curve instead: 3 reads 1.5 and is held at 1, −1 reads −0.5 and is held at
    // 0.
    const Case cases[] = {
        {0.5f, 65.0f, 1.25f, "inside the band"},
        {1.5f, 70.0f, 1.75f, "the field of view reads its curve at 1, the pitch at 1.5"},
        {3.0f, 70.0f, 2.0f, "the pitch curve's 1.5 is held at the top of the band"},
        {-1.0f, 60.0f, 1.0f, "below 0 both end at the bottom of the band"},
    };
    Drive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        movement->OnGearUpdated.Raise(Gear(0), c.factor);
        Step(kSettleFrames);
        ExpectOutputs(*camera, *engineSound, c.fov, c.pitch);
    }

    movement->OnGearUpdated.Raise(Gear(1), 1.0f);
    Step(kSettleFrames);
    ExpectOutputs(*camera, *engineSound, 90.0f, 2.5f);
}

TEST_F(FovAndPitch, AfterAReleaseFollowTheSpeedAcrossAllGearsUntilPressedAgain) {
    Drive();
    movement->OnGearUpdated.Raise(Gear(0), 0.5f);
    movement->OnAccelerationActivityChanged.Raise(false);

    struct Case {
        float speed;
        float fov;
        float pitch;
    };
    // Released, the outputs follow speed / 50 over the whole range of 60..100° and 1..3: 25 gives
    // half, 80° and 2. Past the top speed, 75 stays at the upper end.
    const Case released[] = {{25.0f, 80.0f, 2.0f}, {0.0f, 60.0f, 1.0f}, {50.0f, 100.0f, 3.0f}, {75.0f, 100.0f, 3.0f}};
    for (const Case& c : released) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        movement->SetSpeed(c.speed);
        Step(kSettleFrames);
        ExpectOutputs(*camera, *engineSound, c.fov, c.pitch);
    }

    movement->OnAccelerationActivityChanged.Raise(true);
    // Speed 0 would lead to 60° and 1 if the release still ruled; the outputs keep the 100° and 3
    // of the last released case.
    movement->SetSpeed(0.0f);
    Step(kSettleFrames);
    SCOPED_TRACE("pressed again: no more re-targeting from the speed, the gear updates take over");
    ExpectOutputs(*camera, *engineSound, 100.0f, 3.0f);

    movement->OnGearUpdated.Raise(Gear(0), 0.5f);
    Step(kSettleFrames);
    ExpectOutputs(*camera, *engineSound, 65.0f, 1.25f);
}

TEST_F(FovAndPitch, AReleaseReadsTheTopSpeedOfTheRunningLevel) {
    struct Case {
        const char* name;
        float speedCoeffAtInitialisation;
        float speedCoeffAtRelease;
        float fov;
        float pitch;
    };
    // Released at speed 25 each time.
    const Case cases[] = {
        {"a fresh movement model's first level: half of 50", 0.0f, 1.25f, 80.0f, 2.0f},
        {"a speed upgrade applied as the level started: a quarter of 100", 1.25f, 2.5f, 70.0f, 1.5f},
        {"no level started at all: no top speed, the bottom of the range", 0.0f, 0.0f, 60.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        movement->SetSpeedCoeff(c.speedCoeffAtInitialisation);
        controller->Deinitialize();
        controller->Initialize(*car, *level);
        // In the first two cases the coefficient changes after Initialize, so a top speed
        // remembered from there would give other results. At the release it is 40 × 1.25 = 50,
        // then 40 × 2.5 = 100.
        movement->SetSpeedCoeff(c.speedCoeffAtRelease);
        Drive();
        // Moves the outputs to 90° and 2.5, which no case expects, so a release that did nothing
        // would fail.
        movement->OnGearUpdated.Raise(Gear(1), 1.0f);
        Step(kSettleFrames);

        movement->SetSpeed(25.0f);
        movement->OnAccelerationActivityChanged.Raise(false);
        Step(kSettleFrames);
        ExpectOutputs(*camera, *engineSound, c.fov, c.pitch);
        // Ends the release, so the next case does not begin in it.
        movement->OnAccelerationActivityChanged.Raise(true);
    }
}

TEST_F(FovAndPitch, HoldStillWhileTheCarIsStoppedOrForcedAlong) {
    struct Case {
        const char* name;
        bool moving;
        bool forced;
    };
    // The forced case is moving as well, so being forced is enough on its own to hold the outputs.
    const Case cases[] = {{"stopped", false, false}, {"forced move", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive();
        movement->OnGearUpdated.Raise(Gear(0), 0.5f);
        Step(kSettleFrames);

        movement->SetIsMoving(c.moving);
        movement->SetIsForceMoving(c.forced);
        movement->OnGearUpdated.Raise(Gear(0), 1.0f);
        Step(kSettleFrames);
        ExpectOutputs(*camera, *engineSound, 65.0f, 1.25f);

        // The update raised during the hold is not lost: once the car drives, its factor 1 takes
        // effect without being raised again, 60 + 0.5 × 20 = 70.
        Drive();
        Step(kSettleFrames);
        ExpectOutputs(*camera, *engineSound, 70.0f, 1.5f);
    }
}

TEST_F(FovAndPitch, IgnoreTheMovementModelAfterDeinitialize) {
    Drive();
    movement->OnGearUpdated.Raise(Gear(0), 0.5f);
    Step(kSettleFrames);

    controller->Deinitialize();
    // The car drives, so the stillness comes from Deinitialize and not from the rule for a stopped
    // car.
    Drive();
    movement->OnGearUpdated.Raise(Gear(1), 1.0f);
    movement->OnAccelerationActivityChanged.Raise(false);
    Step(kSettleFrames);

    ExpectOutputs(*camera, *engineSound, 65.0f, 1.25f);
}

}  // namespace
