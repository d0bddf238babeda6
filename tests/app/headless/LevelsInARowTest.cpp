// Three levels in a row on a fresh install, with every ad request filled: the tutorial level is
// claimed, the second level's reward is tripled by a rewarded video, a speed upgrade is bought on
// the main screen before the third, and the third's claim shows an interstitial. Checked through
// the trace, analytics.jsonl and the store the run leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessDrive.h"
#include "engine/store/Prefs.h"

namespace app_tests {
namespace {

using testing::ElementsAre;

constexpr const char* kSoftCurrency = "soft_currency_key";

// The records of one level attempt: from its start to the next attempt's start.
struct LevelSpan {
    long start = -1;
    long end = -1;
};

class LevelsInARowTest : public HeadlessDriveTest {
protected:
    void PlayThreeLevels() {
        _trace = Drive(Data(), "three_levels.jsonl",
                       {"--script", ShippedScript("three_levels.jsonl").string(), "--ads", "always", "--now",
                        "2024-03-10T12:00:00"});
    }

    void ExpectEachFinishShowsTheResultAndEachClaimPaysAndRestartsIntoTheNextLevel() const;
    void ExpectARewardedVideoWatchedToTheEndPaysThreeTimesTheReward() const;
    void ExpectAnUpgradeBoughtOnTheMainScreenTakesEffectAtTheNextLevelStart() const;
    void ExpectAnalyticsHoldsEveryEventWithItsCountsAndParameters() const;
    void ExpectTheAdCountersStored() const;

    /// The three level attempts the script plays, in order.
    [[nodiscard]] std::vector<LevelSpan> Levels() const {
        const std::vector<long> starts = _trace.FindAll(Event("GameEvents.OnLevelStarted"));
        std::vector<LevelSpan> levels;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const long end = i + 1 < starts.size() ? starts[i + 1] : static_cast<long>(_trace.Records().size());
            levels.push_back({starts[i], end});
        }
        return levels;
    }

    /// The value of the last write of `key` before `index`; `fallback` when there is none.
    [[nodiscard]] int LastWrite(const std::string& key, long index, int fallback = 0) const {
        const std::vector<long> writes = _trace.FindAll(PrefsWrite(key), 0, index);
        return writes.empty() ? fallback : _trace.At(writes.back())["value"].get<int>();
    }

    /// The number shown by the last label of that object before `index`.
    [[nodiscard]] int LastLabelNumber(const std::string& objectName, long index) const {
        const std::vector<long> labels = _trace.FindAll(LabelOf(objectName), 0, index);
        EXPECT_FALSE(labels.empty()) << "no " << objectName << " label before record " << index;
        return labels.empty() ? -1 : std::stoi(_trace.At(labels.back())["text"].get<std::string>());
    }

    /// Checks that the first balance change from `from` on adds `paid`, is announced, and is
    /// followed by the restart into the next level.
    void ExpectPaidThenRestarted(long from, int paid) const {
        const long write = _trace.Find(PrefsWrite(kSoftCurrency), from);
        ASSERT_GE(write, from);
        EXPECT_EQ(_trace.At(write)["value"], LastWrite(kSoftCurrency, write) + paid);
        const long announced = _trace.Find(Event("GameEvents.OnSoftCurrencyChanged"), write);
        ASSERT_GT(announced, write);
        EXPECT_EQ(_trace.At(announced)["balance"], _trace.At(write)["value"]);
        EXPECT_GT(_trace.Find(Event("GameEvents.OnLevelRestarted"), announced), announced);
    }

    /// The index of the result screen shown at the end of `level`.
    [[nodiscard]] long ResultOf(const LevelSpan& level) const {
        return _trace.Find(Screen("Result"), _trace.Find(Event("GameEvents.OnLevelFinished"), level.start));
    }

    /// The analytics events of that name in analytics.jsonl, their parameters in order.
    [[nodiscard]] std::vector<json> AnalyticsParams(const std::string& name) const {
        const Trace file = Trace::FromFile(Data() / "analytics.jsonl");
        std::vector<json> params;
        for (const json& line : file.Records()) {
            if (line["name"] == name) params.push_back(line.value("params", json()));
        }
        return params;
    }

private:
    Trace _trace{""};
};

void LevelsInARowTest::ExpectEachFinishShowsTheResultAndEachClaimPaysAndRestartsIntoTheNextLevel() const {
    const std::vector<LevelSpan> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(_trace.Records().back()["levels_finished"], 3);

    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const long finished = _trace.Find(Event("GameEvents.OnLevelFinished"), levels[i].start);
        const long result = ResultOf(levels[i]);
        ASSERT_GT(finished, levels[i].start);
        ASSERT_GT(result, finished);
        ASSERT_LT(result, levels[i].end);
        EXPECT_EQ(_trace.At(result + 1)["type"], "result");
        // The index is advanced before the result shows, so the restart builds the next level.
        EXPECT_EQ(LastWrite("level_index_key", result), static_cast<int>(i + 1));
    }

    // Levels one and three are claimed; the third claim, past the interstitial threshold, shows one.
    for (const std::size_t i : {0u, 2u}) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const long result = ResultOf(levels[i]);
        ExpectPaidThenRestarted(result, LastLabelNumber("Reward", _trace.Find(PrefsWrite(kSoftCurrency), result)));
    }
    EXPECT_EQ(_trace.Count(Ads("call", "ShowInterstitial"), levels[0].start, levels[2].start), 0);
    const long interstitial = _trace.Find(Ads("callback", "OnInterstitialShown"), levels[2].start);
    const long dismissed = _trace.Find(Ads("callback", "OnInterstitialDismissed"), interstitial);
    ASSERT_GT(interstitial, levels[2].start);
    ASSERT_GT(dismissed, interstitial);
    // The restart the claim asked for waits under the ad: the game is paused while it is shown.
    EXPECT_EQ(_trace.Count(Type("state"), interstitial, dismissed), 0);
    EXPECT_GT(_trace.Find(State("OutCar"), dismissed), dismissed);
}

void LevelsInARowTest::ExpectARewardedVideoWatchedToTheEndPaysThreeTimesTheReward() const {
    const std::vector<LevelSpan> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    const LevelSpan& second = levels[1];

    const long shown = _trace.Find(Ads("callback", "OnRewardedVideoShown"), second.start);
    const long rewarded = _trace.Find(Ads("callback", "OnRewardedVideoReceivedReward"), shown);
    const long closed = _trace.Find(Ads("callback", "OnRewardedVideoClosed"), rewarded);
    ASSERT_GT(shown, second.start);
    ASSERT_GT(rewarded, shown);
    ASSERT_GT(closed, rewarded);
    ASSERT_LT(closed, second.end);
    // Nothing is paid while the video plays.
    EXPECT_EQ(_trace.Count(PrefsWrite(kSoftCurrency), shown, closed), 0);

    const int reward = LastLabelNumber("Reward", shown);
    EXPECT_EQ(LastLabelNumber("AdsReward", shown), 3 * reward);
    ExpectPaidThenRestarted(closed, 3 * reward);
}

void LevelsInARowTest::ExpectAnUpgradeBoughtOnTheMainScreenTakesEffectAtTheNextLevelStart() const {
    const std::vector<LevelSpan> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);

    const long bought = _trace.Find(Event("GameEvents.OnUpgradeDone"), levels[1].start);
    ASSERT_GT(bought, levels[1].start);
    ASSERT_LT(bought, levels[2].start);
    const std::vector<long> screens = _trace.FindAll(Type("screen"), 0, bought);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(_trace.At(screens.back())["screen"], "Main");
    EXPECT_EQ(_trace.At(bought)["upgrade"], "Speed");
    EXPECT_EQ(_trace.At(bought)["level"], 2);
    const long paid = _trace.Find(PrefsWrite(kSoftCurrency), bought);
    ASSERT_GT(paid, bought);
    EXPECT_LT(_trace.At(paid)["value"].get<int>(), LastWrite(kSoftCurrency, bought));

    std::vector<double> maxSpeeds;
    for (const LevelSpan& level : levels) {
        maxSpeeds.push_back(_trace.At(_trace.Find(Type("result"), level.start))["max_car_speed"]);
    }
    EXPECT_EQ(maxSpeeds[1], maxSpeeds[0]);
    EXPECT_GT(maxSpeeds[2], maxSpeeds[1]);
}

void LevelsInARowTest::ExpectAnalyticsHoldsEveryEventWithItsCountsAndParameters() const {
    const json tap{{"control_type", "tap"}};
    auto level = [](int number) { return json{{"level_num", number}, {"control_type", "tap"}}; };
    // "level_num" is the stored index, read with 1 when it is absent: 1, 1, 2.
    EXPECT_THAT(AnalyticsParams("Level_start"), ElementsAre(level(1), level(1), level(2)));
    EXPECT_THAT(AnalyticsParams("Level_finish"), ElementsAre(level(1), level(1), level(2)));
    EXPECT_THAT(AnalyticsParams("Upgrade"), ElementsAre(json{{"type", "Speed"}, {"level", 2}}));
    EXPECT_THAT(AnalyticsParams("Control_type"), ElementsAre(tap));
    EXPECT_THAT(AnalyticsParams("Retentionsd_0_day"), ElementsAre(json()));
    for (const char* counted : {"Video_try_show", "Video_show", "Interstitial_try_show", "Interstitial_show"}) {
        EXPECT_THAT(AnalyticsParams(counted), ElementsAre(json{{"count", 1}})) << counted;
    }

    const std::vector<json> lines = Trace::FromFile(Data() / "analytics.jsonl").Records();
    std::vector<json> traced;
    for (const long index : _trace.FindAll(Type("analytics"))) {
        const json& record = _trace.At(index);
        traced.push_back({{"name", record["name"]}, {"params", record.value("params", json())}});
    }
    std::vector<json> recorded;
    for (const json& line : lines) {
        recorded.push_back({{"name", line["name"]}, {"params", line.value("params", json())}});
        EXPECT_EQ(line["session"], lines.front()["session"]);
        EXPECT_TRUE(line["time"].get<std::string>().starts_with("2024-03-10T12:")) << line;
    }
    EXPECT_EQ(traced, recorded);
}

void LevelsInARowTest::ExpectTheAdCountersStored() const {
    const auto prefs = engine::Prefs::Open(Data() / "prefs.db");
    for (const char* counter : {"rewarded_try_show_count", "rewarded_show_count", "interstitial_try_show_count",
                                "interstitial_show_count"}) {
        EXPECT_EQ(prefs->GetInt(counter, 0), 1) << counter;
    }
    EXPECT_EQ(prefs->GetInt("level_index_key", 0), 3);
    EXPECT_EQ(prefs->GetInt("is_tutorialComplete", 0), 1);
}

TEST_F(LevelsInARowTest, ThreeLevelsPayTheirClaimsAndAVideoThriceApplyAnUpgradeAndCountEveryEvent) {
    PlayThreeLevels();
    ExpectEachFinishShowsTheResultAndEachClaimPaysAndRestartsIntoTheNextLevel();
    ExpectARewardedVideoWatchedToTheEndPaysThreeTimesTheReward();
    ExpectAnUpgradeBoughtOnTheMainScreenTakesEffectAtTheNextLevelStart();
    ExpectAnalyticsHoldsEveryEventWithItsCountsAndParameters();
    ExpectTheAdCountersStored();
}

}  // namespace
}  // namespace app_tests
