// A first launch runs the tutorial end to end by following its prompts; a second run on the same
// store, with the swipe control type served remotely, drives a level by drags.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessDrive.h"

namespace app_tests {
namespace {

using testing::ElementsAre;

RecordMatcher TutorialEvent() {
    return [](const json& r) {
        return r.value("type", "") == "event" && r["name"].get<std::string>().starts_with("TutorialEvents.");
    };
}

class TutorialTest : public HeadlessDriveTest {
protected:
    [[nodiscard]] Trace FirstLaunch() {
        return Drive(Data(), "first_launch.jsonl", {"--script", ShippedScript("first_launch.jsonl").string()});
    }
};

/// The time scale `trace` last recorded before `index`; 1 when none was.
float TimeScaleBefore(const Trace& trace, long index) {
    const std::vector<long> changes = trace.FindAll(Type("timescale"), 0, index);
    return changes.empty() ? 1.0f : trace.At(changes.back())["value"].get<float>();
}

TEST_F(TutorialTest, AFirstLaunchTeachesHoldToOvertakeThenBuildsTheRemoteControlType) {
    const Trace trace = FirstLaunch();
    std::vector<std::string> steps;
    for (const long index : trace.FindAll(TutorialEvent())) steps.push_back(trace.At(index)["name"]);
    // The script presses when asked to hold and releases when asked to: no pause on the way.
    EXPECT_THAT(steps, ElementsAre("TutorialEvents.OnBeforeOvertake", "TutorialEvents.OnOvertakeStarted",
                                   "TutorialEvents.OnOvertakeFinished", "TutorialEvents.OnOvertakeResume",
                                   "TutorialEvents.OnTutorialFinished"));

    const long before = trace.Find(Event("TutorialEvents.OnBeforeOvertake"));
    const long started = trace.Find(Event("TutorialEvents.OnOvertakeStarted"));
    const long finished = trace.Find(Event("TutorialEvents.OnOvertakeFinished"));
    const long resumed = trace.Find(Event("TutorialEvents.OnOvertakeResume"));
    ASSERT_GE(before, 0);

    // The slow-down falls step by step, in real time, to a standstill before the prompt.
    std::vector<float> slowDown;
    for (const long index : trace.FindAll(Type("timescale"), 0, before)) slowDown.push_back(trace.At(index)["value"]);
    ASSERT_GE(slowDown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(slowDown.rbegin(), slowDown.rend()));
    EXPECT_GT(slowDown[1], 0.0f);
    EXPECT_EQ(slowDown.back(), 0.0f);
    // Holding brings time back; the overtaken car gone, it freezes for the release prompt, and the
    // release lets it run again.
    EXPECT_EQ(TimeScaleBefore(trace, finished), 1.0f);
    EXPECT_GT(finished, started);
    EXPECT_EQ(TimeScaleBefore(trace, resumed), 0.0f);
    EXPECT_EQ(TimeScaleBefore(trace, static_cast<long>(trace.Records().size())), 1.0f);

    const long levelFinished = trace.Find(Event("GameEvents.OnLevelFinished"), resumed);
    const long stored = trace.Find(PrefsWrite("is_tutorialComplete"), levelFinished);
    ASSERT_GT(levelFinished, resumed);
    ASSERT_GT(stored, levelFinished);
    EXPECT_EQ(trace.At(stored)["value"], 1);

    // The claim's restart builds the remote control type's controller for the second level.
    const std::vector<long> attempts = trace.FindAll(Type("attempt"));
    const long restart = trace.Find(Event("GameEvents.OnLevelRestarted"), stored);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(trace.At(attempts[0])["control_type"], "tutorial");
    EXPECT_GT(attempts[1], restart);
    EXPECT_EQ(trace.At(attempts[1])["control_type"], "tap");
    EXPECT_EQ(trace.At(attempts[1])["car"], "player_car_1");
    EXPECT_GT(trace.Find(Label("LEVEL 2"), restart), restart);
}

TEST_F(TutorialTest, ASecondRunWithTheSwipeControlTypeDrivesALevelByDrags) {
    static_cast<void>(FirstLaunch());
    const Trace trace = Drive(Data(), "swipe.jsonl",
                              {"--script", ShippedScript("swipe.jsonl").string(), "--remote-settings",
                               ShippedScript("swipe_remote_settings.json").string()});
    const long attempt = trace.Find(Type("attempt"));
    ASSERT_GE(attempt, 0);
    EXPECT_EQ(trace.At(attempt)["control_type"], "swipe");
    EXPECT_EQ(trace.At(attempt)["car"], "player_car_1_swipe");
    EXPECT_EQ(trace.Count(TutorialEvent()), 0);

    const long started = trace.Find(Event("GameEvents.OnLevelStarted"));
    const long finished = trace.Find(Event("GameEvents.OnLevelFinished"), started);
    ASSERT_GE(started, 0);
    ASSERT_GT(finished, started);
    EXPECT_GE(trace.Count(Event("GameScreen.OnDragged"), started, finished), 2);
    // Passing a car takes the oncoming lane, which only a swipe reaches.
    EXPECT_GE(trace.Count(Event("PlayerClearTrafficController.OnCleared"), started, finished), 1);
    EXPECT_GT(trace.Find(Screen("Result"), finished), finished);
}

}  // namespace
}  // namespace app_tests
