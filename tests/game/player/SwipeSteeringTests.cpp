// Swipe steering: the lane picked by swipes past 20 pixels, the smoothed glide to it, and the
// speed rules that hold the finger apart from the lane.
//
// Numbers come from PlayerWorld's defaults: frames of 1/64 s, road width 8 (safe lane x = 4,
// oncoming lane x = -4), cruising speed 10 braked at 20 units/s² (0.3125 a frame), contusion
// speed 5, and acceleration steps of 0.625 in the first gear (top speed 30).

#include <cmath>
#include <string>
#include <vector>

#include "VariantWorld.h"
#include "engine/math/Interpolation.h"
#include "game/player/PlayerMovementControllerSwipe.h"
#include "support/NamedCases.h"

namespace {

/// The swipe controller with its lateral offset open to the test, to start a frame anywhere
/// between the lanes.
class OffsetPlacingSwipeController : public PlayerMovementControllerSwipe {
public:
    // Writes the base class's offset field directly and leaves the picked lane as it is, so a case
    // can begin its frame at an exact offset without gliding there first.
    void SetOvertakeOffset(float offset) { _overtakeOffset = offset; }
};

using SwipeWorld = VariantWorld<OffsetPlacingSwipeController>;

// Raises the screen's drag event itself, with no press before it. The handlers run before Drag
// returns, so changes of speed and gear can be checked without stepping a frame.
void Drag(float dx) {
    engine::PointerEventData eventData;
    eventData.delta = {dx, 0.0f};
    GameScreen::OnDragged.Raise(eventData);
}

constexpr float kRoadWidth = 8.0f;
// Has to equal the controller's own smoothing time, because the glide test recomputes the same
// curve and compares it frame by frame.
constexpr float kSmoothTime = 0.4f;
constexpr float kSpeedBefore = 12.0f;
// 12 - 20 / 64 = 11.6875, still above the cruising speed of 10, so the braking step is a whole one
// and not cut short at its target.
constexpr float kBraked = kSpeedBefore - 20.0f * PlayerWorld::kStep;
// The same 0.3125 times the acceleration coefficient. With the first gear's step of 0.625 this is
// 12.625.
constexpr float kAccelerated = kSpeedBefore + 20.0f * PlayerWorld::kStep * PlayerWorld::kAccelerationCoeff;

struct SwipeCase {
    const char* name;
    bool startInOncomingLane;
    std::vector<float> drags;
    bool endsInOncomingLane;
};

using SwipeSteering = SwipeWorld;

TEST_F(SwipeSteering, OnlyADragOfMoreThanTwentyPixelsPicksTheLane) {
    // The limit is strict on both sides: 20 does nothing, 20.5 picks a lane. Each drag is judged
    // alone, so twelve drags of -19 leave the lane as it was although they add up to -228.
    const std::vector<SwipeCase> cases{
        {"-20 is not a swipe", false, {-20.0f}, false},
        {"-20.5 picks the oncoming lane", false, {-20.5f}, true},
        {"20 is not a swipe", true, {20.0f}, true},
        {"20.5 picks the safe lane", true, {20.5f}, false},
        {"a swipe towards the chosen lane keeps it", true, {-20.5f}, true},
        {"a slow swipe never changes the lane", false, std::vector<float>(12, -19.0f), false},
    };
    StartDriving();
    Recorder offsets(variant->OnOffsetChanged);
    for (const SwipeCase& swipe : cases) {
        // The cases share one controller, so a swipe far past the limit first sets the starting
        // lane, whatever the case before left behind.
        Drag(swipe.startInOncomingLane ? -100.0f : 100.0f);
        for (float dx : swipe.drags) Drag(dx);
        // Drags raise no offset report themselves; the frame does, and its bool names the lane
        // picked by then. Without this step the check would read the report of an earlier case.
        Step();
        EXPECT_EQ(std::get<bool>(offsets.calls.back()), swipe.endsInOncomingLane) << swipe.name;
    }
}

TEST_F(SwipeSteering, TheCarGlidesToTheChosenLaneWithoutEverPassingIt) {
    StartDriving();
    Recorder offsets(variant->OnOffsetChanged);
    Drag(-30.0f);

    // The car is placed with the offset the frame began with, then the offset glides on.
    float expectedOffset = 0.0f;
    // SmoothDamp takes this by reference and updates it, so it must live across the frames. Reset
    // in the loop, it would give a slower curve than the controller's.
    float velocity = 0.0f;
    for (int frame = 1; frame <= 160; ++frame) {
        Step();
        ASSERT_FLOAT_EQ(CarX(), kSafeLaneX + expectedOffset) << "frame " << frame;
        ASSERT_GE(CarX(), kOncomingLaneX) << "frame " << frame;
        ASSERT_EQ(offsets.calls.back(), std::make_tuple(true, std::abs(expectedOffset) / kRoadWidth)) << "frame " << frame;
        // Advanced after the checks because a frame places the car before it moves the offset:
        // frame 1 still expects x = 4 exactly, and the first movement shows in frame 2.
        expectedOffset = engine::SmoothDamp(expectedOffset, -kRoadWidth, velocity, kSmoothTime, kStep);
    }
    EXPECT_NEAR(CarX(), kOncomingLaneX, 1e-3f) << "settled on the lane after 2.5 s";

    Drag(30.0f);
    for (int frame = 1; frame <= 160; ++frame) {
        Step();
        ASSERT_LE(CarX(), kSafeLaneX) << "frame " << frame;
        ASSERT_FALSE(std::get<bool>(offsets.calls.back())) << "frame " << frame;
    }
    // 160 frames out and 160 back. The two drags add no report of their own.
    EXPECT_EQ(offsets.calls.size(), 320u) << "every moving frame, also once settled";
    EXPECT_NEAR(CarX(), kSafeLaneX, 1e-3f);
}

TEST_F(SwipeSteering, ANewAttemptOnTheSameControllerStartsInTheSafeLaneWithNoGlideLeftOver) {
    StartDriving();
    Drag(-30.0f);
    Step(40);
    Drag(30.0f);
    Step(8);  // gliding back, still well out
    // The car must still be on the oncoming half here. Otherwise a leftover offset would be too
    // small to tell from a proper reset.
    ASSERT_LT(CarX(), 0.0f);

    StartNewAttempt();
    EXPECT_EQ(CarX(), kSafeLaneX) << "placed in the safe lane";
    StartDriving();
    // A frame shows the offset it began with, so leftover glide velocity would move the car only
    // from the second frame on. One step would not reveal it.
    for (int frame = 1; frame <= 30; ++frame) {
        Step();
        ASSERT_EQ(CarX(), kSafeLaneX) << "frame " << frame;
    }
}

TEST_F(SwipeSteering, EachDragAddsAnAccelerationStepAndBeforeTheStartOnlyShiftsTheGear) {
    Drag(5.0f);
    EXPECT_EQ(variant->Speed(), 0.0f) << "no coefficients before the first start";
    EXPECT_EQ(variant->CurrentGear().MaxSpeed(), 40.0f) << "the step finds gear 0 used up";

    StartDriving();
    PressFinger();
    EXPECT_EQ(variant->CurrentGear().MaxSpeed(), 20.0f) << "the first press while moving picks the gear again";
    // With the finger up and a frame run, the recorders below see only what the drag itself does.
    LiftFinger();
    Step();
    variant->SetSpeed(kSpeedBefore);
    Recorder speeds(variant->OnSpeedChanged);
    Recorder gearSteps(variant->OnGearUpdated);
    Drag(5.0f);
    // One drag reports the same new speed twice, though 5 pixels are too few to pick a lane.
    EXPECT_EQ(speeds.calls, (std::vector<std::tuple<float>>{{kAccelerated}, {kAccelerated}}));
    EXPECT_EQ(gearSteps.calls.size(), 1u);
}

TEST_F(SwipeSteering, ForceMovingCruisesWhileTheDistanceComesFromOutsideAndTheGlideGoesOn) {
    StartDriving();
    Drag(-30.0f);
    Step(8);
    const float xBefore = CarX();
    Recorder distances(variant->OnCurrentDistanceChanged);

    variant->SetIsForceMoving(true);
    variant->SetSpeed(0.0f);
    PressFinger();
    Step(16);
    EXPECT_EQ(variant->Speed(), 10.0f) << "16 cruising steps of 0.625 up from the 0 the finish set";
    EXPECT_LT(CarX(), xBefore) << "still gliding towards the oncoming lane";
    for (const auto& distance : distances.calls) EXPECT_EQ(distance, distances.calls.front()) << "not driven by the speed";
}

/// One frame of the speed rules, from kSpeedBefore.
using testing_support::PrintTo;

struct SpeedCase {
    const char* name;
    bool fingerDown;
    bool followsCar;
    float offset;
    bool dazed;
    bool forceMoving;
    float expectedSpeed;
};

class SwipeSpeedRules : public SwipeWorld, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SwipeSpeedRules, OneFrame) {
    const SpeedCase& speedCase = GetParam();
    StartDriving();
    Step();
    // The crash has to come before the followed car, because a crash releases whatever car is
    // being followed.
    if (speedCase.dazed) Enter(AddTrafficCar(-5.0f), Kind::Collision);
    if (speedCase.followsCar) Enter(AddTrafficCar(7.0f), Kind::Forward);
    variant->SetOvertakeOffset(speedCase.offset);
    variant->SetIsForceMoving(speedCase.forceMoving);
    // Set after the contacts and the flag, so that none of them can shift the starting value of
    // 12.
    variant->SetSpeed(kSpeedBefore);
    GameScreen::OnActivityChanged.Raise(speedCase.fingerDown);

    Step();
    EXPECT_EQ(variant->Speed(), speedCase.expectedSpeed);
}

// Starting at 12 tells the outcomes apart in one frame: accelerating gives 12.625, cruising brakes
// to 11.6875, a daze gives 5 at once, and taking over the followed car's speed would give 7.
INSTANTIATE_TEST_SUITE_P(
    SwipeSteering, SwipeSpeedRules,
    testing::Values(
        SpeedCase{"FingerDownAccelerates", true, false, 0.0f, false, false, kAccelerated},
        SpeedCase{"BehindACarInTheSafeLaneTheFingerOnlyCruises", true, true, -1.0f, false, false, kBraked},
        SpeedCase{"AtTheNearLaneLimitStillCruises", true, true, -1.5f, false, false, kBraked},
        SpeedCase{"PastTheNearLaneLimitAccelerates", true, true, -1.6f, false, false, kAccelerated},
        SpeedCase{"AFollowedCarLendsNoSpeed", false, true, 0.0f, false, false, kBraked},
        SpeedCase{"FingerUpCruisesInTheOncomingLaneToo", false, false, -kRoadWidth, false, false, kBraked},
        SpeedCase{"DazedWithTheFingerDown", true, false, -kRoadWidth, true, false, 5.0f},
        SpeedCase{"DazedWithTheFingerUp", false, true, 0.0f, true, false, 5.0f},
        SpeedCase{"ForceMovingCruisesThroughTheDaze", true, false, 0.0f, true, true, kBraked},
        SpeedCase{"ForceMovingIgnoresTheFinger", true, false, -kRoadWidth, false, true, kBraked}),
    testing_support::CaseName{});

}  // namespace
