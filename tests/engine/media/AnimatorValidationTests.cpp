/*
 * Checks the code that looks for faults in animation content before it is played. One intact
 * controller is the starting point: a test holds it against lists of names, or spoils a fresh copy
 * in one way and expects a single message back. The last test compares the track paths of another
 * controller with the objects below a root, then plays that same controller to show that
 * unresolved tracks do not hold up the rest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/Animator.h"
#include "engine/media/AnimatorValidation.h"
#include "engine/scene/Scene.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The cases further down reach into this by index: states[1] is Fill, transitions[0] waits on a
// trigger alone, [1] carries the condition and [2] has nothing but an exit time. Reordering the
// entries changes what those cases spoil.
AnimatorController ResultScreen() {
    return {
        "result",
        {{"Idle", {}}, {"Fill", {}}},
        {"Idle", "Fill"},
        {{"Count", -1}},
        {{std::nullopt, "Idle", "Idle", {}, std::nullopt},
         {"Idle", "Fill", "Fill", {{"Count", ConditionMode::Greater, 0}}, std::nullopt},
         {"Fill", "Idle", "", {}, 1.0f}},
    };
}

TEST(AnimatorValidationTest, ValidateNamesListsWhatTheControllerLacks) {
    const std::array<std::string_view, 2> triggers{"Fill", "Shake"};
    const std::array<std::string_view, 2> integers{"Gear", "Count"};
    const std::array<std::string_view, 2> states{"Idle", "Rotation"};
    // ElementsAre also fixes the order: triggers, then integers, then states, whatever the
    // position of the missing name within its own list.
    EXPECT_THAT(ValidateNames(ResultScreen(), triggers, integers, states),
                ElementsAre("trigger \"Shake\"", "integer \"Gear\"", "state \"Rotation\""));
}

TEST(AnimatorValidationTest, ValidateControllerReportsBrokenContent) {
    // The base must give no messages, or the cases below would find more than their one.
    EXPECT_THAT(ValidateController(ResultScreen()), IsEmpty());

    struct Case {
        const char* fault;
        std::function<void(AnimatorController&)> spoil;
        const char* expected;
    };
    // The case without states clears the transitions too, because they would then name undefined
    // states and add messages of their own.
    const Case cases[] = {
        {"no states", [](AnimatorController& c) { c.states.clear(); c.transitions.clear(); }, "has no states"},
        {"state twice", [](AnimatorController& c) { c.states.push_back({"Idle", {}}); },
         "defines state \"Idle\" more than once"},
        {"zero length", [](AnimatorController& c) { c.states[1].clip.length = 0.0f; }, "clip length 0"},
        {"negative speed", [](AnimatorController& c) { c.states[1].clip.speed = -1.0f; }, "clip speed -1"},
        {"unknown target", [](AnimatorController& c) { c.transitions[2].to = "Ghost"; }, "names state \"Ghost\""},
        {"unknown trigger", [](AnimatorController& c) { c.transitions[0].trigger = "Reset"; },
         "names trigger \"Reset\""},
        {"unknown integer", [](AnimatorController& c) { c.transitions[1].conditions[0].parameter = "Tier"; },
         "names integer \"Tier\""},
        {"nothing to wait for", [](AnimatorController& c) { c.transitions[2].exitTime.reset(); },
         "no trigger, condition or exit time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        AnimatorController controller = ResultScreen();
        c.spoil(controller);
        // One matcher inside ElementsAre means exactly one message, so a fault that also sets off
        // a follow-on report fails here.
        EXPECT_THAT(ValidateController(controller), ElementsAre(HasSubstr(c.expected)));
    }
}

TEST(AnimatorValidationTest, ValidateBindingsReportsMissingObjectsAndTheAnimatorSkipsThem) {
    Scene scene;
    GameObject& car = scene.CreateObject("Car");
    GameObject& wheel = scene.CreateObject("Wheel", &car.GetTransform());
    auto controller = std::make_shared<const AnimatorController>(AnimatorController{
        "car",
        {{"Steer",
          {1.0f, false, 1.0f,
           {{"Body/Needle", AnimatedChannel::RotationZ, Curve::Constant(30.0f)},
            {"Wheel", AnimatedChannel::Alpha, Curve::Constant(0.5f)},
            {"Wheel", AnimatedChannel::PositionY, Curve::Constant(0.25f)}}}}},
        {},
        {},
        {},
    });

    EXPECT_THAT(ValidateBindings(*controller, car),
                ElementsAre(HasSubstr("animates \"Body/Needle\", which is not found below \"Car\""),
                            HasSubstr("fades \"Wheel\", which has no graphic")));

    car.AddComponent<Animator>(controller);
    // The curve is constant, so a single short step is enough to reach 0.25.
    scene.Step(0.02f);
    EXPECT_FLOAT_EQ(wheel.GetTransform().LocalPosition().y, 0.25f) << "tracks that did bind still apply";
}

}  // namespace
