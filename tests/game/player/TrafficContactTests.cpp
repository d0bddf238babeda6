// How the movement model reacts to the traffic volumes the player car reports: following,
// braking volumes, crashes and the daze after them. Contacts go in through PlayerCar, as the
// physics delivers them.

#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "game/player/GameScreen.h"
#include "support/NamedCases.h"

namespace {

// PlayerWorld's defaults: frames of 1/64 s, cruising speed 10, ContusionSpeed 5 for 2 s.
constexpr float kContusionSpeed = 5.0f;
// 2 s at 64 frames a second.
constexpr int kContusionFrames = 128;

using TrafficContact = PlayerWorld;

TEST_F(TrafficContact, ABrakeVolumeFollowsTheCarAndLeavingItReleasesTheCarEvenInsideAnotherVolume) {
    const TrafficRig ahead = AddTrafficCar(7.0f);
    StartDriving();
    movement->SetSpeed(10.0f);

    Enter(ahead, Kind::Forward);
    Enter(ahead, Kind::Brake);
    // Checked before any frame runs: the call comes from the contact itself, and once for the two
    // volumes entered.
    EXPECT_EQ(movement->breakInternalCalls, 1);
    Step();
    // The followed speed is taken over in a single frame. Braking at 0.3125 a frame would only
    // have reached 9.6875.
    EXPECT_EQ(movement->Speed(), 7.0f);

    Exit(ahead, Kind::Brake);
    Step();
    EXPECT_GT(movement->Speed(), 7.0f) << "released although still inside the Forward volume: cruising again";
}

using testing_support::PrintTo;

struct ExitCase {
    const char* name;
    // The volume that is left. It need not be one the car entered: the test enters Middle, and
    // leaving any other kind listed here without a Brake volume releases the car just the same.
    Kind kind;
    bool insideBrake;
    bool stillFollowing;
};

class FollowedCarOnExit : public PlayerWorld, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FollowedCarOnExit, IsKeptOnlyWhileABrakeVolumeIsOccupied) {
    const ExitCase exitCase = GetParam();
    const TrafficRig ahead = AddTrafficCar(7.0f);
    StartDriving();
    Enter(ahead, Kind::Middle);
    if (exitCase.insideBrake) Enter(ahead, Kind::Brake);

    Exit(ahead, exitCase.kind);
    Step();

    if (exitCase.stillFollowing) {
        EXPECT_EQ(movement->Speed(), 7.0f);
    } else {
        // One cruising step from 0 is 0.625, under the limit of 1, while a car still followed
        // would give 7 in the same frame.
        EXPECT_LT(movement->Speed(), 1.0f) << "released: accelerating from 0 towards the cruising speed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerTraffic, FollowedCarOnExit,
    ::testing::Values(ExitCase{"ForwardInsideBrake", Kind::Forward, true, true},
                      ExitCase{"MiddleInsideBrake", Kind::Middle, true, true},
                      ExitCase{"BackwardInsideBrake", Kind::Backward, true, true},
                      ExitCase{"ClearInsideBrake", Kind::Clear, true, true},
                      ExitCase{"Forward", Kind::Forward, false, false}, ExitCase{"Middle", Kind::Middle, false, false},
                      ExitCase{"Backward", Kind::Backward, false, false}, ExitCase{"Clear", Kind::Clear, false, false},
                      ExitCase{"Collision", Kind::Collision, false, false}),
    testing_support::CaseName{});

// The parameter is the speed of the car that is hit; a negative one drives towards the player.
class CrashInto : public PlayerWorld, public ::testing::WithParamInterface<float> {};

TEST_P(CrashInto, KnocksTheCarAwayReportsItAndReleasesTheFollowedCar) {
    // Its speed of 3 differs from the daze's 5, so the speed after the crash shows whether this
    // car is still followed.
    const TrafficRig slowCar = AddTrafficCar(3.0f);
    const TrafficRig hit = AddTrafficCar(GetParam(), {0.0f, 0.0f, 30.0f});
    StartDriving();
    Enter(slowCar, Kind::Forward);
    Step();
    ASSERT_EQ(movement->Speed(), 3.0f);

    Recorder crashes(movement->OnCrashed);
    Enter(hit, Kind::Collision);
    // The report comes within the contact, before the next frame, and carries the player's car
    // first and the hit car second.
    EXPECT_EQ(crashes.calls, (std::vector<std::tuple<PlayerCar*, TrafficCar*>>{{car, hit.car}}));
    EXPECT_FALSE(hit.body->IsKinematic()) << "the hit car was told and turned into a physics body";

    Step();
    EXPECT_EQ(movement->Speed(), kContusionSpeed) << "dazed and following nobody (following would give 3)";
}

INSTANTIATE_TEST_SUITE_P(PlayerTraffic, CrashInto, ::testing::Values(-5.0f, 3.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the number -5 cannot serve as one.
                             return std::string(info.param < 0.0f ? "Oncoming" : "SameDirection");
                         });

TEST_F(TrafficContact, ASecondCrashRestartsTheDaze) {
    const TrafficRig hit = AddTrafficCar(-5.0f);
    StartDriving();
    Recorder crashes(movement->OnCrashed);

    Enter(hit, Kind::Collision);
    // Half a second into the first daze. Had its timer kept running, it would end 96 frames after
    // the second crash, well inside the 128 stepped below.
    Step(32);
    Enter(hit, Kind::Collision);
    EXPECT_EQ(crashes.calls.size(), 2u);

    Step(kContusionFrames);
    EXPECT_EQ(movement->Speed(), kContusionSpeed) << "2 s after the second crash, 2.5 s after the first";
    Step();
    EXPECT_GT(movement->Speed(), kContusionSpeed) << "the daze is over: cruising again";
}

TEST_F(TrafficContact, ACrashWhileMovingBackKeepsTheSpeedUntilTheSafeLaneAndEndsWithAFreshGear) {
    const TrafficRig hit = AddTrafficCar(-5.0f);
    StartDriving();
    // Just under the first gear's scaled top speed of 30, so the first acceleration step of 0.625
    // reaches it and shifts up.
    movement->SetSpeed(30.0f - 0.05f);
    GameScreen::OnActivityChanged.Raise(true);
    Step(8);  // a shift into the second gear, then seven steps in it: a quarter of the way out
    ASSERT_EQ(movement->CurrentGear().MaxSpeed(), 40.0f);
    GameScreen::OnActivityChanged.Raise(false);
    Step();

    // Taken one frame into the way back. The crash must leave this speed alone until the car is in
    // its lane, and only then does the daze set 5.
    const float speedMovingBack = movement->Speed();
    Enter(hit, Kind::Collision);
    Step(3);  // the rest of the way back: 4 frames of 1/64 s in all
    EXPECT_EQ(movement->Speed(), speedMovingBack);
    EXPECT_NEAR(CarX(), kSafeLaneX, 1e-4f);

    Step();
    EXPECT_EQ(movement->Speed(), kContusionSpeed);
    // The daze is counted from the crash's effect in the safe lane. The gear was the second one
    // before it, so a top speed of 20 shows that it was picked anew.
    Step(kContusionFrames);
    EXPECT_EQ(movement->CurrentGear().MaxSpeed(), 20.0f) << "the first gear whose scaled top speed reaches 5";
}

}  // namespace
