/*
 * Runs Animator components inside a Scene and checks which state they are in and what their clips
 * do to other objects. The fixture builds a small car hierarchy; a test attaches an Animator with
 * its controller, sets parameters or calls Play, and moves time on with Frames. Parameters take
 * effect during a scene step, whereas Play changes state and pose at once. Tracks find their
 * objects by path below the animator's own object, so the names given in SetUp must match those in
 * the tracks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/Animator.h"
#include "engine/media/IAlphaTarget.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Twenty steps make one second; the frame counts in the tests are worked out from this.
constexpr float kFrame = 0.05f;

// Keeps the last alpha it was given, so that an Alpha track can be checked without a real graphic.
class FakeGraphic final : public Component, public IAlphaTarget {
public:
    void SetAlpha(float alpha) override { this->alpha = alpha; }
    float alpha = 1.0f;
};

// With the defaults a clip lasts 1 second at speed 1, so its normalised time equals the seconds
// spent in the state.
AnimatorState State(std::string name, std::vector<AnimationTrack> tracks = {}, float length = 1.0f, bool loop = false,
                    float speed = 1.0f) {
    return AnimatorState{std::move(name), AnimationClip{length, loop, speed, std::move(tracks)}};
}

// The first nullopt leaves out the source state, so the transition can start from any state. The
// last one leaves out the exit time, so the trigger alone decides.
AnimatorTransition FromAny(std::string to, std::string trigger) {
    return AnimatorTransition{std::nullopt, std::move(to), std::move(trigger), {}, std::nullopt};
}

// Compares with a pure Z turn, so a stray turn about X or Y counts as an error too.
float AngleToEuler(const Transform& transform, float zDegrees) {
    return Angle(transform.LocalRotation(), Euler(0.0f, 0.0f, zDegrees));
}

/// Calls Play every Update, as the tachometer does.
class Scrubber final : public Component {
public:
    // Must be set before the first scene step, because Update uses it without a check.
    Ref<Animator> target;

protected:
    void Update() override { target->Play("Sweep", 0, 0.25f); }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Needle sits two levels down, under Body, to exercise a path with more than one part. The
    // pointers refer to objects created through scene and are only for use while it exists.
    void SetUp() override {
        car = &scene.CreateObject("Car");
        wheel = &scene.CreateObject("Wheel", &car->GetTransform());
        GameObject& body = scene.CreateObject("Body", &car->GetTransform());
        needle = &scene.CreateObject("Needle", &body.GetTransform());
        graphic = &scene.CreateObject("Label", &car->GetTransform()).AddComponent<FakeGraphic>();
    }

    // Takes the controller by value and moves it into a shared const object, so a test may pass a
    // temporary or keep its own copy.
    Animator& AddAnimator(GameObject& object, AnimatorController controller) {
        return object.AddComponent<Animator>(std::make_shared<const AnimatorController>(std::move(controller)));
    }
    Animator& AddAnimator(AnimatorController controller) { return AddAnimator(*car, std::move(controller)); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Step(kFrame);
    }

    Scene scene;
    GameObject* car = nullptr;
    GameObject* wheel = nullptr;
    GameObject* needle = nullptr;
    FakeGraphic* graphic = nullptr;
};

// Turns 90 degrees per second over 2 seconds, so normalised time 0.25 is 0.5 s and 45 degrees.
AnimationTrack NeedleSweep() {
    return {"Body/Needle", AnimatedChannel::RotationZ, Curve::Linear({{0.0f, 0.0f}, {2.0f, 180.0f}})};
}

TEST_F(AnimatorTest, TriggerFiresTransitionAndClipPosesBoundObjectsOverTime) {
    Animator& animator = AddAnimator({
        "crash",
        {State("Idle"),
         State("Crash",
               {
                   {"Wheel", AnimatedChannel::PositionX, Curve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}})},
                   {"Wheel", AnimatedChannel::Active, Curve::Linear({{0.0f, 1.0f}, {0.4f, 1.0f}, {0.6f, 0.0f}})},
                   {"Body/Needle", AnimatedChannel::RotationZ, Curve::Linear({{0.0f, 0.0f}, {1.0f, 90.0f}})},
                   {"Label", AnimatedChannel::Alpha, Curve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}})},
               })},
        {"Hit"},
        {},
        {FromAny("Crash", "Hit"), {"Crash", "Idle", "", {}, 1.0f}},
    });
    // No step has run yet: the first state in the list is current from the start.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Crash");
    EXPECT_FLOAT_EQ(animator.NormalisedTime(), 0.0f) << "a transition snaps to the start of its state";

    // At 0.25 s the curves give 2 * 0.25 = 0.5 for X, 22.5 degrees and an alpha of 0.75. Active is
    // still 1, as its curve only starts to fall at 0.4 s.
    Frames(5);  // 0.25 s into the clip
    EXPECT_NEAR(wheel->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_LT(AngleToEuler(needle->GetTransform(), 22.5f), 0.05f);
    EXPECT_NEAR(graphic->alpha, 0.75f, 1e-4f);
    EXPECT_TRUE(wheel->ActiveSelf());

    // The Active curve has been at 0 since 0.6 s, so the wheel is switched off while its position
    // track runs on.
    Frames(10);  // 0.75 s
    EXPECT_FALSE(wheel->ActiveSelf());
    EXPECT_NEAR(wheel->GetTransform().LocalPosition().x, 1.5f, 1e-4f) << "an inactive object is still posed";

    // Twenty-one steps since entering make 1.05 s; the extra one leaves room for rounding in the
    // summed time.
    Frames(6);  // past the exit time 1
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Idle has no tracks, so the wheel stays where Crash left it. The bound of 1.9 is its position
    // at 0.95 s, one step before the end.
    EXPECT_GE(wheel->GetTransform().LocalPosition().x, 1.9f) << "a state keeps what it does not animate";
}

TEST_F(AnimatorTest, TriggerThatFiresNothingIsDroppedAfterOneUpdate) {
    Animator& animator = AddAnimator({
        "gearbox",
        {State("Idle"), State("Moving")},
        {"Go"},
        {{"Gear", 0}},
        {{"Idle", "Moving", "Go", {{"Gear", ConditionMode::Greater, 0}}, std::nullopt}},
    });

    animator.SetTrigger("Go");
    Frames(1);
    // Gear now meets the condition, but only after the step that dropped the trigger.
    animator.SetInteger("Gear", 1);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the trigger set while the condition failed must not linger";

    animator.SetTrigger("Go");
    // Gear is still 1 here, so the reset trigger is the only thing that holds the transition back.
    animator.ResetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Moving");
    // Unlike a trigger, an integer keeps its value after a transition has used it.
    EXPECT_EQ(animator.GetInteger("Gear"), 1);
}

TEST_F(AnimatorTest, TriggersSetInOneFrameAllTakeEffectInAuthoredOrder) {
    // A purchase sets "Selected" and, at once, the refresh's "Normal": the button must end up Normal.
    Animator& animator = AddAnimator({
        "button",
        {State("Normal"), State("Selected"), State("Disabled")},
        {"Normal", "Selected", "Disabled"},
        {},
        {FromAny("Selected", "Selected"), FromAny("Normal", "Normal"), FromAny("Disabled", "Disabled")},
    });
    // Normal is the starting state, so the animator has to leave it first; otherwise the final
    // check would pass even if no trigger worked.
    animator.SetTrigger("Disabled");
    Frames(1);
    ASSERT_EQ(animator.CurrentStateName(), "Disabled");

    animator.SetTrigger("Selected");
    animator.SetTrigger("Normal");
    // One step takes both transitions: Disabled to Selected, then Selected to Normal, in the order
    // of the controller's list.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Normal");
}

TEST_F(AnimatorTest, IntegerConditionsCompareAsAuthored) {
    struct Case {
        ConditionMode mode;
        int value;
        bool fires;
    };
    // The value is the left operand and 2 the right one. Greater and Less are strict, so a value
    // of 2 fires neither.
    const Case cases[] = {
        {ConditionMode::Equals, 2, true},  {ConditionMode::Equals, 3, false},  {ConditionMode::Greater, 3, true},
        {ConditionMode::Greater, 2, false}, {ConditionMode::Less, 1, true},    {ConditionMode::Less, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", value " << c.value);
        // Each case has an object and animator of its own, so no state carries over from the case
        // before.
        GameObject& screen = scene.CreateObject("Screen");
        Animator& animator = AddAnimator(screen, {
            "result",
            {State("Idle"), State("Tier")},
            {},
            {{"Count", -1}},
            {{"Idle", "Tier", "", {{"Count", c.mode, 2}}, std::nullopt}},
        });
        // Must come before the first step, since the starting value of -1 would itself satisfy
        // Less than 2.
        animator.SetInteger("Count", c.value);
        Frames(1);
        EXPECT_EQ(animator.CurrentStateName(), c.fires ? "Tier" : "Idle");
    }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTime) {
    Animator& animator = AddAnimator({
        "intro",
        {State("Intro"), State("Loop", {}, 1.0f, true)},
        {},
        {},
        {{"Intro", "Loop", "", {}, 0.5f}},
    });
    // The checks fall at 0.45 and 0.55 and avoid 0.5 itself, where rounding in the summed frame
    // times could tip the result either way.
    Frames(9);  // 0.45
    EXPECT_EQ(animator.CurrentStateName(), "Intro");
    Frames(2);  // 0.55
    EXPECT_EQ(animator.CurrentStateName(), "Loop");
}

TEST_F(AnimatorTest, PlayPosesAtOnceAtTheNormalisedTime) {
    Animator& animator = AddAnimator({
        "tachometer",
        {State("Sweep", {NeedleSweep()}, 2.0f), State("Spin", {NeedleSweep()}, 2.0f, true)},
        {},
        {},
        {},
    });
    struct Case {
        const char* state;
        float normalisedTime;
        float expectedDegrees;
    };
    // A clip that does not loop clamps the time to its ends, so 1.5 gives 180 degrees. A looping
    // one keeps the fraction: 1.25 becomes 0.25, or 45 degrees.
    const Case cases[] = {
        {"Sweep", 0.25f, 45.0f},
        {"Sweep", -0.2f, 0.0f},    // a lane-change offset past 1 asks for a negative time
        {"Sweep", 1.5f, 180.0f},   // holds the end
        {"Spin", 1.25f, 45.0f},    // wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " at " << c.normalisedTime);
        // No frame runs between this call and the checks, so the pose must come from Play itself.
        animator.Play(c.state, 0, c.normalisedTime);
        EXPECT_EQ(animator.CurrentStateName(), c.state);
        EXPECT_LT(AngleToEuler(needle->GetTransform(), c.expectedDegrees), 0.05f);
    }
}

TEST_F(AnimatorTest, PlayEveryFrameHoldsThePoseWhicheverUpdatesFirst) {
    // AddAnimator receives a copy, so this controller is intact for the second pass.
    const AnimatorController tachometer{"tachometer", {State("Sweep", {NeedleSweep()}, 2.0f)}, {}, {}, {}};
    // The order in which the two components are added stands for the order of their updates.
    for (const bool scrubberFirst : {true, false}) {
        SCOPED_TRACE(scrubberFirst ? "Play before the animator's Update" : "Play after the animator's Update");
        GameObject& gauge = scene.CreateObject("Gauge");
        GameObject& body = scene.CreateObject("Body", &gauge.GetTransform());
        GameObject& gaugeNeedle = scene.CreateObject("Needle", &body.GetTransform());
        Scrubber* scrubber = scrubberFirst ? &gauge.AddComponent<Scrubber>() : nullptr;
        Animator& animator = AddAnimator(gauge, tachometer);
        if (!scrubberFirst) scrubber = &gauge.AddComponent<Scrubber>();
        // Has to happen before Frames, since the scrubber uses its target in the first Update.
        scrubber->target = animator;

        Frames(3);
        // Running on for a single frame would add 0.05 s * 90 = 4.5 degrees, far above the
        // tolerance.
        EXPECT_LT(AngleToEuler(gaugeNeedle.GetTransform(), 45.0f), 0.05f) << "the clip must not run on from 0.25";
    }
}

TEST_F(AnimatorTest, UnknownNameAssertsInDebugAndIsIgnoredOtherwise) {
    Animator& animator = AddAnimator({"gearbox", {State("Idle")}, {"Go"}, {{"Gear", 0}}, {}});
    // The Has queries accept unknown names and answer false, so a caller can ask before setting.
    EXPECT_FALSE(animator.HasTrigger("Nope"));
    EXPECT_TRUE(animator.HasTrigger("Go"));
    EXPECT_TRUE(animator.HasInteger("Gear"));
    EXPECT_TRUE(animator.HasState("Idle"));
    // Where assertions are on, the call dies in a child process; elsewhere it runs here and must
    // change nothing. Either way this animator is still in Idle at the end.
    EXPECT_DEBUG_DEATH(animator.SetTrigger("Nope"), "not defined by its controller");
    EXPECT_DEBUG_DEATH(animator.Play("Ghost"), "not defined by its controller");
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
