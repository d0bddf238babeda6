// The autoplay player in headless runs of the shipped content: it plays a fresh install through
// the tutorial and on, through the same pointer a script uses, for either control type, claims
// plainly or through the rewarded video when asked to, and plays the same way every time for a
// seed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "HeadlessDrive.h"

namespace app_tests {
namespace {

using testing::HasSubstr;

class AutoplayTest : public HeadlessDriveTest {};

TEST_F(AutoplayTest, PlaysTheTutorialAndTheNextLevelThroughThePointer) {
    const Trace trace = Drive(Data(), "trace.jsonl", {"--autoplay", "--levels", "2"});

    EXPECT_EQ(trace.Count(Event("MainScreen.OnTapToStartClicked")), 2);
    ASSERT_GE(trace.Find(Event("TutorialEvents.OnTutorialFinished")), 0)
        << "the bot did not follow the tutorial's prompts to its end";
    // It held to overtake (and let go) in the next level, where the finger is its own.
    const long secondLevel = trace.FindAll(Event("GameEvents.OnLevelStarted")).back();
    EXPECT_GE(trace.Count(Event("GameScreen.OnActivityChanged"), secondLevel), 2);
    EXPECT_GE(trace.Count(Event("PlayerClearTrafficController.OnCleared"), secondLevel), 1);
    EXPECT_EQ(trace.Count(Type("result")), 2);

    // The tutorial level's reward claimed plainly; no video asked for.
    const long paid = trace.Find(PrefsWrite("soft_currency_key"));
    ASSERT_GE(paid, 0);
    EXPECT_EQ(trace.At(paid)["value"], 120);
    EXPECT_EQ(trace.Count(Ads("call", "ShowRewardedVideo")), 0);
}

TEST_F(AutoplayTest, ClaimsThroughTheRewardedVideoWhenAskedAndWatchesItToTheEnd) {
    // The tutorial level ends at about 33 s; the video runs 15 s after it.
    const Trace trace =
        Drive(Data(), "trace.jsonl", {"--autoplay", "--autoplay-rewarded", "--ads", "always", "--max-frames", "3200"});

    EXPECT_GE(trace.Find(Ads("call", "ShowRewardedVideo")), 0);
    const long paid = trace.Find(PrefsWrite("soft_currency_key"));
    ASSERT_GE(paid, 0) << "the reward was not paid within the run";
    EXPECT_EQ(trace.At(paid)["value"], 360);
}

TEST_F(AutoplayTest, SwipesForTheSwipeControlTypeAndClaimsPlainly) {
    const Trace trace = Drive(Data(), "trace.jsonl",
                              {"--autoplay", "--levels", "2", "--remote-settings",
                               ShippedScript("swipe_remote_settings.json").string()});

    const long swipeAttempt = trace.Find([](const json& record) {
        return record["type"] == "attempt" && record["control_type"] == "swipe";
    });
    ASSERT_GE(swipeAttempt, 0);
    EXPECT_GE(trace.Count(Event("GameScreen.OnDragged"), swipeAttempt), 2);
    EXPECT_GE(trace.Count(Event("PlayerClearTrafficController.OnCleared"), swipeAttempt), 1);
    EXPECT_EQ(trace.Count(Type("result")), 2);
    EXPECT_EQ(trace.Count(Ads("call", "ShowRewardedVideo")), 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameWayAtAnySkill) {
    const std::vector<std::string> arguments{"--autoplay", "--autoplay-skill", "0.4", "--levels", "1",
                                             "--seed", "7", "--now", "2024-03-10T12:00:00"};
    const Trace first = Drive(Data("first"), "first.jsonl", arguments);
    const Trace second = Drive(Data("second"), "second.jsonl", arguments);
    ASSERT_GT(first.Count(Event("GameScreen.OnActivityChanged")), 0);
    EXPECT_EQ(first.Records(), second.Records());
}

TEST_F(AutoplayTest, RefusesASecondPlayerAndASkillOutOfRange) {
    const std::filesystem::path script = Write("script.jsonl", "{\"wait_frames\": 1}\n");
    const GameOutput both = RunGame({"--headless", "--autoplay", "--script", script.string()}, Scratch());
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_THAT(both.errors, HasSubstr("--script and --autoplay"));

    const GameOutput skill = RunGame({"--headless", "--autoplay", "--autoplay-skill", "1.5", "--levels", "1"}, Scratch());
    EXPECT_EQ(skill.exitCode, 2);
    EXPECT_THAT(skill.errors, HasSubstr("--autoplay-skill"));
}

}  // namespace
}  // namespace app_tests
