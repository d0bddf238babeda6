// The player car's animations: the steering wheel posed by the lane change, the crash shake's
// side, and the tachometer needle with its shake near the red line.
//
// The needle aims at 1 − the gear's pull, which PresentationWorld makes the share of the first
// gear's scaled top speed (20 × 1.25 = 25): speed 12.5 puts it at 0.5.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "PresentationWorld.h"
#include "engine/media/Animator.h"
#include "game/presentation/PlayerCarAnimations.h"
#include "game/traffic/TrafficCar.h"
#include "support/TrafficCarBuilder.h"

namespace {

// An empty tag that makes the specialisation below this file's own. Being in the unnamed
// namespace, it cannot clash with another test's wiring of the same component.
struct CarAnimationsContent {};

}  // namespace

// The unnamed namespace is closed around this because a specialisation must be declared in a
// namespace that encloses its template.
template <>
struct engine::Authoring<PlayerCarAnimations, CarAnimationsContent> {
    static void Apply(PlayerCarAnimations& animations, engine::Animator& rudder, engine::Animator& carBody,
                      engine::Animator& tachometer, engine::Animator& tachometerArrow) {
        animations._rudderAnimator = rudder;
        animations._carAnimator = carBody;
        animations._tachometerAnimator = tachometer;
        animations._tachometerArrowAnimator = tachometerArrow;
    }
};

namespace {

// Copies the views but not the characters, so the names must outlive the result.
std::vector<std::string_view> Names(std::span<const std::string_view> names) { return {names.begin(), names.end()}; }

class CarAnimations : public PresentationWorld {
protected:
    void SetUp() override {
        // Has to run first: the dashboard below is attached to the car that the base sets up.
        PresentationWorld::SetUp();
        Scene().Construct([this](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& dashboard = scene.CreateObject("Dashboard", &car->GetTransform());
            // Each animator sits on its own child of the dashboard. The scene owns it, and the
            // fixture keeps only a plain pointer.
            auto addAnimator = [&](const char* name, std::shared_ptr<const engine::AnimatorController> controller) {
                return &scene.CreateObject(name, &dashboard.GetTransform()).AddComponent<engine::Animator>(controller);
            };
            rudder = addAnimator("Rudder", PosedStatesController(Names(PlayerCarAnimations::kRudderStates)));
            carBody = addAnimator("Body", crashHistory);
            tachometer = addAnimator("Tachometer", PosedStatesController(Names(PlayerCarAnimations::kTachometerStates)));
            // A trigger history names its state after the triggers fired so far, in order, as in
            // "Shake Idle". That lets a test see a repeated trigger, which a single current state
            // would hide.
            needle = addAnimator("Arrow", TriggerHistoryController(Names(PlayerCarAnimations::kTachometerArrowTriggers), 3));
            engine::Authoring<PlayerCarAnimations, CarAnimationsContent>::Apply(
                dashboard.AddComponent<PlayerCarAnimations>(), *rudder, *carBody, *tachometer, *needle);
            return dashboard;
        });
        Step();  // the first frame finds the movement model
    }

    /// The needle's sweep as last posed.
    [[nodiscard]] float NeedlePosition() const { return tachometer->NormalisedTime(); }

    // Kept as a member because the crash test gives the same controller to the body again to clear
    // its history.
    const std::shared_ptr<const engine::AnimatorController> crashHistory =
        TriggerHistoryController(Names(PlayerCarAnimations::kCarTriggers), 2);
    engine::Animator* rudder = nullptr;
    engine::Animator* carBody = nullptr;
    engine::Animator* tachometer = nullptr;
    engine::Animator* needle = nullptr;
};

TEST_F(CarAnimations, SteeringWheelIsPosedByTheLaneChange) {
    struct Case {
        bool isLeft;
        float offset;
        const char* state;
        float normalisedTime;
    };
    // Going out, the pose is the offset itself; coming back it is 1 minus the offset, so 0.25
    // gives 0.75 and 0 ends the turn at 1. An offset of 1.25 is passed on without clamping.
    const Case cases[] = {
        {true, 0.25f, "LeftRotation", 0.25f},
        {false, 0.25f, "RightRotation", 0.75f},
        {false, 0.0f, "RightRotation", 1.0f},
        {true, 1.25f, "LeftRotation", 1.25f},
    };
    Drive();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isLeft ? "out " : "back ") << c.offset);
        // The handler poses the wheel at once, so no frame is needed before the checks.
        movement->OnOffsetChanged.Raise(c.isLeft, c.offset);
        EXPECT_EQ(rudder->CurrentStateName(), c.state);
        EXPECT_FLOAT_EQ(rudder->NormalisedTime(), c.normalisedTime);
    }
}

TEST_F(CarAnimations, CrashShakesTheBodyTowardsTheSideOfTheHit) {
    struct Case {
        float degreesRightOfForward;
        const char* trigger;
    };
    // Up to 30 degrees either way counts as the front and 60 already as a side. A hit from behind
    // at 135 degrees also goes to its side.
    const Case cases[] = {
        {0.0f, "FrontCrash"},    {30.0f, "FrontCrash"},  {-30.0f, "FrontCrash"}, {60.0f, "RightCrash"},
        {-60.0f, "LeftCrash"},   {135.0f, "RightCrash"}, {-135.0f, "LeftCrash"},
    };
    // The car turned away from the world axes, so only its own forward direction can give these.
    constexpr float kCarHeading = 70.0f;
    controller->GetTransform().SetRotation(engine::Euler(0.0f, kCarHeading, 0.0f));
    engine::GameObject& trafficRoot = Scene().CreateObject("TrafficCar");
    // The traffic car's root is put 50 units behind the player while its body circles at 6 units,
    // so only the body's position gives the expected sides.
    trafficRoot.GetTransform().SetPosition(car->GetTransform().Position() - car->GetTransform().Forward() * 50.0f);
    engine::GameObject& trafficBody = Scene().CreateObject("Body", &trafficRoot.GetTransform());
    TrafficCar& trafficCar = trafficRoot.AddComponent<TrafficCar>();
    SharedAuthoring<TrafficCar>::Wire(trafficCar, {.body = &trafficBody.GetTransform()});

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degreesRightOfForward << "°");
        carBody->SetController(crashHistory);  // starts over with no trigger fired
        // The angle is added to the car's heading: 60 degrees to its right is 130 in world terms.
        const engine::Vector3 direction = engine::Euler(0.0f, kCarHeading + c.degreesRightOfForward, 0.0f) * engine::Vectors::Forward;
        trafficBody.GetTransform().SetPosition(car->GetTransform().Position() + direction * 6.0f);

        movement->OnCrashed.Raise(car, &trafficCar);
        // The animator takes up the fired trigger during a frame.
        Step();
        EXPECT_EQ(carBody->CurrentStateName(), c.trigger);
    }
}

TEST_F(CarAnimations, NeedleRisesFastAndFallsSlowly) {
    Drive();
    movement->SetSpeed(12.5f);
    Step(19);  // 0.3 s: a 0.1 s smoothing is as good as there
    EXPECT_NEAR(NeedlePosition(), 0.5f, 0.015f);

    movement->SetSpeed(0.0f);
    Step(19);  // a 0.5 s smoothing has covered about a third of the way
    // A third of the way from 0.5 to 0 leaves about 0.33. The fast smoothing used for rising would
    // already be near 0.
    EXPECT_GT(NeedlePosition(), 0.25f);
    EXPECT_LT(NeedlePosition(), 0.45f);
}

TEST_F(CarAnimations, NeedleShakesOnceAboveTheRedLineAndCalmsOnceBelowIt) {
    struct Case {
        float speed;
        float needle;
        const char* triggersSoFar;
    };
    // The whole history of the needle's animator, not the last trigger. The repeated rows must
    // leave it unchanged, since a trigger fires only when the needle crosses the line.
    const Case cases[] = {
        {19.75f, 0.79f, "none"},
        {20.25f, 0.81f, "Shake"},
        {20.25f, 0.81f, "Shake"},
        {19.75f, 0.79f, "Shake Idle"},
        {19.75f, 0.79f, "Shake Idle"},
    };
    Drive();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        movement->SetSpeed(c.speed);
        // The needle falls slowly, and the tolerance of 0.001 needs it fully settled. 19.75 / 25 =
        // 0.79 and 20.25 / 25 = 0.81 lie on either side of the red line.
        Step(3 * kSettleFrames);
        EXPECT_NEAR(NeedlePosition(), c.needle, 1e-3f);
        EXPECT_EQ(needle->CurrentStateName(), c.triggersSoFar);
    }
}

TEST_F(CarAnimations, WheelAndNeedleHoldStillDuringAForcedMove) {
    Drive();
    movement->SetSpeed(12.5f);
    Step(kSettleFrames);
    ASSERT_NEAR(NeedlePosition(), 0.5f, 1e-3f);

    movement->SetIsForceMoving(true);
    // Without the forced move this speed would send the needle to 1, and the lane change below
    // would turn the wheel to LeftRotation.
    movement->SetSpeed(25.0f);
    movement->OnOffsetChanged.Raise(true, 0.5f);
    Step(kSettleFrames);

    EXPECT_NEAR(NeedlePosition(), 0.5f, 1e-3f);
    // The wheel has not been posed since it was set up, so it is still in its first state.
    EXPECT_EQ(rudder->CurrentStateName(), "Rest");
}

}  // namespace
