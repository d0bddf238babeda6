// Scripted drives of the shipped first level, checked through their traces.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameProcess.h"
#include "HeadlessDrive.h"

namespace app_tests {
namespace {

// Plays scripted drives through the real game process and judges them only by the records and
// files a run leaves. A test writes or picks a script, runs it with Drive, then searches the
// returned trace for records in the expected order. Data() names a store inside the test's scratch
// directory, so runs given the same name continue from each other's progress, while a new name
// starts afresh. Each run in a test has its own trace name, which keeps the earlier trace file
// from being replaced.
class DriveTest : public HeadlessDriveTest {};

TEST_F(DriveTest, AFirstLaunchDrivesLevelOneToTheResultAndTheNextLaunchOffersLevelTwo) {
    const Trace trace = Drive(Data(), "first.jsonl", {"--script", ShippedScript("first_launch.jsonl").string()});
    const auto& records = trace.Records();
    ASSERT_FALSE(records.empty());

    // Each search starts at the record found before it, and a search without a match gives -1.
    // Strictly rising indexes therefore prove both that the four records exist and that they come
    // in this order.
    const long levelOne = trace.Find(Label("LEVEL 1"));
    const long move = trace.Find(State("Move"), levelOne);
    const long finished = trace.Find(State("Finished"), move);
    const long result = trace.Find(Screen("Result"), finished);
    ASSERT_GE(levelOne, 0);
    ASSERT_GT(move, levelOne);
    ASSERT_GT(finished, move);
    ASSERT_GT(result, finished);
    EXPECT_EQ(trace.At(result + 1)["type"], "result");
    EXPECT_GT(trace.At(result + 1)["level_distance"].get<double>(), 0.0);

    // At least one overtake is required here so that the later comparison of the summary with the
    // trace cannot pass as zero against zero.
    EXPECT_GE(trace.Count(Event("PlayerClearTrafficController.OnCleared")), 1);
    const long indexWrite = trace.Find(PrefsWrite("level_index_key"));
    ASSERT_GT(indexWrite, finished);
    // The stored index counts from zero: after the first level it holds 1, which the next launch
    // shows as LEVEL 2.
    EXPECT_EQ(trace.At(indexWrite)["value"], 1);

    const json& summary = records.back();
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["levels_finished"], 1);
    EXPECT_EQ(summary["overtakes"], trace.Count(Event("PlayerClearTrafficController.OnCleared")));
    EXPECT_EQ(summary["crashes"], trace.Count(Event("PlayerMovementController.OnCrashed")));

    // The next launch on the same store offers the second level.
    const auto toMain = Write("main.jsonl", "{\"wait_for\": {\"screen\": \"Main\"}, \"timeout\": 5}\n");
    // Uses the same data directory as the first run, because the progress must come from the store
    // and not from the process.
    const Trace next = Drive(Data(), "next.jsonl", {"--script", toMain.string()});
    EXPECT_GE(next.Find(Label("LEVEL 2")), 0);
}

TEST_F(DriveTest, ARewardLeftOnTheResultScreenIsOfferedAgainAtTheNextLaunch) {
    // The script stops two seconds after the result screen appears and clicks no claim button, so
    // the reward is still unpaid when the process ends.
    const auto toResult = Write("to_result.jsonl", R"({"wait_for": {"screen": "Main"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"event": "TutorialEvents.OnBeforeOvertake"}, "timeout": 60}
{"press": [0.5, 0.7]}
{"wait_for": {"event": "TutorialEvents.OnOvertakeFinished"}, "timeout": 30}
{"release": true}
{"wait_for": {"screen": "Result"}, "timeout": 120}
{"wait": 2}
)");
    const Trace left = Drive(Data(), "left.jsonl", {"--script", toResult.string()});
    const std::vector<long> offered = left.FindAll(LabelOf("Reward"));
    ASSERT_FALSE(offered.empty());
    // The label may be written more than once, so the last text is taken as the offered reward.
    const std::string reward = left.At(offered.back())["text"];

    // The game ends there without a claim; the next launch opens on the same reward.
    const auto claim = Write("claim.jsonl", R"({"wait_for": {"screen": "Result"}, "timeout": 5}
{"wait": 2}
{"click": "ClaimButton"}
{"wait_for": {"screen": "Main"}, "timeout": 10}
)");
    const Trace next = Drive(Data(), "next.jsonl", {"--script", claim.string()});
    // The first Main record overall must also be the first one after Result. With Result at 5 and
    // Main at 9 both searches give 9; a Main at 3 would make the left side 3 and fail.
    EXPECT_EQ(next.Find(Screen("Main")), next.Find(Screen("Main"), next.Find(Screen("Result"))))
        << "the result screen comes first";
    const long paid = next.Find(Event("GameEvents.OnSoftCurrencyChanged"));
    ASSERT_GE(paid, 0);
    // The balance can be compared directly with the reward text because this store has had no
    // earlier payment: a reward of 50 must give a balance of 50.
    EXPECT_EQ(std::to_string(next.At(paid)["balance"].get<int>()), reward);
    EXPECT_GE(next.Find(Label("LEVEL 2"), paid), 0);

    // Once claimed, it is not offered again.
    const auto toMain = Write("main.jsonl", "{\"wait_for\": {\"screen\": \"Main\"}, \"timeout\": 5}\n");
    const Trace third = Drive(Data(), "third.jsonl", {"--script", toMain.string()});
    EXPECT_EQ(third.Find(Screen("Result")), -1);
    EXPECT_EQ(third.Find(Event("GameEvents.OnSoftCurrencyChanged")), -1);
}

TEST_F(DriveTest, SameSeedScriptAndContentGiveTheSameTraceWithAnAdShown) {
    // The first launch's level, then a rewarded video pressed on and closed before its end, then a
    // plain claim.
    const auto script = Write("ads.jsonl", R"({"wait_for": {"screen": "Main"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"event": "TutorialEvents.OnBeforeOvertake"}, "timeout": 60}
{"press": [0.5, 0.7]}
{"wait_for": {"event": "TutorialEvents.OnOvertakeFinished"}, "timeout": 30}
{"release": true}
{"wait_for": {"screen": "Result"}, "timeout": 120}
{"wait": 2}
{"click": "AdsClaimButton"}
{"wait": 3}
{"press": [0.5, 0.7]}
{"wait": 3}
{"release": true}
{"click": "AdCloseButton"}
{"wait": 1}
{"click": "ClaimButton"}
{"wait_for": {"screen": "Main"}, "timeout": 10}
)");
    // The script, ad behaviour and starting clock are all fixed, so neither run depends on the
    // time of day at which the test is executed.
    const std::vector<std::string> arguments{"--script", script.string(), "--ads", "always", "--now",
                                             "2024-03-10T12:00:00"};
    // Separate stores give both runs the same starting state. On a shared one, the second run
    // would begin with the level index and balance left by the first.
    const Trace first = Drive(Data("first"), "first.jsonl", arguments);
    const Trace second = Drive(Data("second"), "second.jsonl", arguments);
    // Not EXPECT_EQ: a difference would print both traces whole.
    EXPECT_TRUE(first.Records() == second.Records());

    // The ad takes the screen: the finger pressed on it reaches nothing of the game.
    const long shown = first.Find(Ads("callback", "OnRewardedVideoShown"));
    const long closed = first.Find(Ads("callback", "OnRewardedVideoClosed"));
    ASSERT_GT(shown, 0);
    ASSERT_GT(closed, shown);
    // The script presses and releases while the video is open, so a count of zero between these
    // two records shows that the touch was kept from the game screen.
    EXPECT_EQ(first.Count(Event("GameScreen.OnPointerDowned"), shown, closed), 0);
    EXPECT_EQ(first.Count(Event("GameScreen.OnActivityChanged"), shown, closed), 0);

    // Closed early, the video pays nothing; the claim after it pays the single reward once.
    EXPECT_EQ(first.Count(Ads("callback", "OnRewardedVideoReceivedReward")), 0);
    // The range starts at record 0, so this also rules out a payment made before the video opened.
    EXPECT_EQ(first.Count(PrefsWrite("soft_currency_key"), 0, closed), 0);
    const std::vector<long> paid = first.FindAll(Event("GameEvents.OnSoftCurrencyChanged"));
    ASSERT_EQ(paid.size(), 1u);
    // Only labels before the payment count, since a later one could belong to another showing of
    // the reward.
    const std::vector<long> rewards = first.FindAll(LabelOf("Reward"), 0, paid[0]);
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(std::to_string(first.At(paid[0])["balance"].get<int>()), first.At(rewards.back())["text"]);
}

TEST_F(DriveTest, RetentionCountsTheCalendarDaysOfTheClockThatNowSets) {
    // Half a minute before midnight, then ten seconds after it: one calendar day apart.
    static_cast<void>(Drive(Data(), "first.jsonl", {"--max-frames", "90", "--now", "2024-03-10T23:59:30"}));
    // Only 40 seconds separate the two starts, yet the date changes, so counting full 24-hour
    // periods would give day 0 twice. The traces are not needed, hence the discarded results, but
    // Drive still checks that each run exits with 0.
    static_cast<void>(Drive(Data(), "second.jsonl", {"--max-frames", "90", "--now", "2024-03-11T00:00:10"}));

    std::vector<std::string> retention;
    // Both runs append to one analytics file in the shared data directory, so a single read yields
    // the events of both in order.
    for (const json& line : Trace::FromFile(Data() / "analytics.jsonl").Records()) {
        const std::string name = line["name"];
        if (name.starts_with("Retentionsd_")) retention.push_back(name + " " + line["time"].get<std::string>());
    }
    // The list must match exactly, so a second day 0 event would fail too. The times are one
    // second after each start, which 90 frames are enough to reach.
    EXPECT_THAT(retention, testing::ElementsAre("Retentionsd_0_day 2024-03-10T23:59:31.000",
                                                "Retentionsd_1_day 2024-03-11T00:00:11.000"));
}

// The restart is clicked while the finger is still held down and the release follows it, so the
// rebuilt level must also cope with a press begun in the old one.
TEST_F(DriveTest, RestartDuringTheDriveRebuildsTheSameLevel) {
    const auto script = Write("restart.jsonl", R"({"wait_for": {"screen": "Main"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"state": "Move"}, "timeout": 20}
{"press": [0.5, 0.7]}
{"wait": 1}
{"click": "RestartButton"}
{"release": true}
{"wait_for": {"state": "OutCar"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"state": "Move"}, "timeout": 20}
)");
    const Trace trace = Drive(Data(), "restart.jsonl", {"--script", script.string()});

    const long firstStart = trace.Find(Event("GameEvents.OnLevelStarted"));
    const long restart = trace.Find(Event("GameEvents.OnLevelRestarted"), firstStart);
    const long main = trace.Find(Screen("Main"), restart);
    const long secondStart = trace.Find(Event("GameEvents.OnLevelStarted"), main);
    ASSERT_GE(firstStart, 0);
    ASSERT_GT(restart, firstStart);
    ASSERT_GT(main, restart);
    EXPECT_GT(trace.Find(State("OutCar"), restart), restart);
    ASSERT_GT(secondStart, main);
    EXPECT_EQ(trace.At(secondStart)["level"], trace.At(firstStart)["level"]);
    // The index is written when a level is finished. No write here means the abandoned attempt did
    // not count as progress, which is why both starts name the same level.
    EXPECT_EQ(trace.Count(PrefsWrite("level_index_key")), 0);
}

}  // namespace
}  // namespace app_tests
