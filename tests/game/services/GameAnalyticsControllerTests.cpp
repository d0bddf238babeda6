/*
 * Checks which events the analytics controller sends, with what parameters, and what it stores
 * between runs. A helper world builds a scene with the controller, both SDKs, a settable clock and
 * remote settings, and records whatever arrives at either SDK in one list, so the order between
 * them can be compared. Tests prepare the stored values, raise the game's static events or step
 * frames, then read the list and the stored values. Attribution takes part only in tests that add
 * its manager and run a frame to connect it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/PlayerCarUpgradeSpeed.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/GameAnalyticsController.h"
#include "game/services/LocalClock.h"
#include "game/services/RemoteConfigString.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionSdk.h"
#include "support/GameTestScene.h"
#include "support/RemoteConfigBuilder.h"
#include "support/StaticEvents.h"
#include "support/UpgradesBuilder.h"

namespace {
// Used for both specialisations below. Being local to this file, it keeps them apart from
// specialisations other tests make for the same components.
struct AnalyticsTestTag {};
}  // namespace

template <>
struct engine::Authoring<GameAnalyticsController, AnalyticsTestTag> {
    // The controller shares ownership of the setting with the test world, which keeps its own
    // pointer in order to enable and disable it.
    static void RemoteConfigControl(GameAnalyticsController& controller,
                                    std::shared_ptr<const RemoteConfigString> config) {
        controller._remoteConfigControl = std::move(config);
    }
};

template <>
struct engine::Authoring<AttributionManager, AnalyticsTestTag> {
    static void ApiKey(AttributionManager& manager, std::string key) { manager._apiKey = std::move(key); }
};

namespace {

using Advertising::AdvertisingManager;
using namespace std::chrono;

const std::string kAttributionKey = "k3y-analytics-0c1d2e3f";

/// 2024-03-10 12:00:00 in the stored tick form.
const std::string kMarch10Noon = "638456688000000000";
// One day, or 864000000000 ticks, after the value above.
const std::string kMarch11Noon = "638457552000000000";

// The year is fixed at 2024, so At(3, 11, 0, 0, 1) is one second past midnight on 11 March.
local_seconds At(int month, int day, int hour, int minute = 0, int second = 0) {
    return local_days{year{2024} / month / day} + hours{hour} + minutes{minute} + seconds{second};
}

class FakeClock final : public LocalClock {
public:
    [[nodiscard]] local_seconds Now() const override { return now; }
    // Set directly by the tests. Stepping frames does not move it, so game time and the calendar
    // date are controlled separately.
    local_seconds now = At(3, 10, 9);
};

/// A scene with the analytics controller and everything it talks to. Writes down what reaches
/// analytics ("analytics <name> <parameters>") and the attribution SDK ("attribution <name>=<value>"),
/// in the order it arrives.
class AnalyticsWorld {
public:
    // Both SDKs get a clock function that points into this object. It is usable during their
    // construction because the public clock is declared, and so initialised, before them.
    AnalyticsWorld()
        : _analytics(_directory.Path(), RecordClock(), "session"), _attribution(_directory.Path(), RecordClock()) {
        _analytics.OnEventRecorded.Subscribe<&AnalyticsWorld::Analytics_OnEventRecorded>(this);
        _attribution.OnTrace.Subscribe<&AnalyticsWorld::Attribution_OnTrace>(this);
        game.Scene().ProvideService(_analytics);
        game.Scene().ProvideService(_attribution);
        // The type is spelled out so that the service is registered under the interface; deduction
        // would register it as FakeClock.
        game.Scene().ProvideService<LocalClock>(clock);
        // Enabled before the controller exists, so that a fetch completed later in a test reaches
        // the setting the controller reads.
        _controlType->Enable(game.RemoteSettings());
        game.Scene().Construct([this](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateObject("analytics");
            engine::Authoring<GameAnalyticsController, AnalyticsTestTag>::RemoteConfigControl(
                object.AddComponent<GameAnalyticsController>(), _controlType);
            return object;
        });
    }
    // The SDK handlers and the clock functions hold this object's address, so it must stay where
    // it was built.
    AnalyticsWorld(const AnalyticsWorld&) = delete;
    AnalyticsWorld& operator=(const AnalyticsWorld&) = delete;
    ~AnalyticsWorld() {
        // The scene goes first, so the controller can still use the SDKs and the setting while it
        // shuts down. The check for leftover static handlers comes last, because before this
        // teardown it would find the controller's own.
        game.TearDown();
        _controlType->Disable();
        _analytics.OnEventRecorded.Unsubscribe<&AnalyticsWorld::Analytics_OnEventRecorded>(this);
        _attribution.OnTrace.Unsubscribe<&AnalyticsWorld::Attribution_OnTrace>(this);
        testing_support::ExpectNoStaticEventHandlers();
    }

    /// The attribution manager of the main scene, with a key; it connects on its first frame.
    void AddAttributionManager() {
        // Left out by default, so the other tests see analytics entries alone. Until a frame is
        // stepped the manager has no connection.
        engine::Authoring<AttributionManager, AnalyticsTestTag>::ApiKey(
            game.Scene().CreateObject("attribution").AddComponent<AttributionManager>(), kAttributionKey);
    }

    engine::Prefs& Prefs() { return game.Prefs(); }
    /// The entries written since the last call.
    std::vector<std::string> Take() { return std::exchange(_entries, {}); }

    FakeClock clock;
    testing_support::GameTestScene game;

private:
    sdk::RecordClock RecordClock() {
        // Reads the clock at the time of each record, so a test may change the time after the
        // world is built.
        return [this] { return sdk::LocalMilliseconds{clock.now}; };
    }

    void Analytics_OnEventRecorded(const sdk::AnalyticsEventRecord& record) {
        std::string entry = "analytics " + std::string(record.name);
        // An event without parameters leaves no trailing space, as in "analytics
        // Retentionsd_0_day".
        if (record.parameters) entry += " " + sdk::ParametersToJson(*record.parameters).dump();
        _entries.push_back(std::move(entry));
    }
    void Attribution_OnTrace(const sdk::AttributionTraceRecord& record) {
        // Connecting also produces trace records; these are skipped so that only events count.
        if (record.call != "SendEvent") return;
        std::string entry = "attribution " + std::string(record.eventName);
        if (record.value) entry += "=" + std::string(*record.value);
        _entries.push_back(std::move(entry));
    }

    // Declared before both SDKs, which are built from its path and are therefore destroyed before
    // it.
    testing_support::TemporaryDirectory _directory;
    sdk::AnalyticsService _analytics;
    sdk::AttributionSdk _attribution;
    // Until a fetch completes the setting has the value "tap", which tests without a fetch see in
    // their level events.
    std::shared_ptr<RemoteConfigString> _controlType =
        testing_support::SharedAuthoring<RemoteConfig>::Make<RemoteConfigString>("control_type_remote", "tap");
    std::vector<std::string> _entries;
};

/// Frames enough for the retention check, which runs one second after the controller is enabled.
constexpr int kPastRetentionCheck = 70;

// The number sent is the stored index unchanged, except that a missing index is sent as 1. A
// stored 0 is sent as 0, so the controller has to tell a missing key from a zero.
TEST(GameAnalyticsController, LevelEventsReportTheStoredIndexAndTheCurrentRemoteControlType) {
    struct Case {
        const char* name;
        std::optional<int> storedIndex;
        int levelNum;
    };
    const std::vector<Case> cases = {
        {"nothing stored (first level)", std::nullopt, 1},
        {"index 0 stored", 0, 0},
        {"second level", 1, 1},
        {"eighth level", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so an index stored by one does not reach the next.
        AnalyticsWorld world;
        world.Prefs().SetString(PrefsKeys::CONTROL_TYPE, "tap");  // the first run's choice is not what is sent
        // Completed after the controller was built, so the expected "swipe" also shows that the
        // value is read when the event is sent. The stored "tap" would give a different text.
        world.game.RemoteSettings().CompleteFetch({{"control_type_remote", "swipe"}});
        if (c.storedIndex) world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, *c.storedIndex);

        // A null argument is enough, because the number comes from the stored index.
        GameEvents::OnLevelStarted.Raise(nullptr);
        GameEvents::OnLevelFinished.Raise(nullptr);
        const std::string parameters =
            R"({"level_num":)" + std::to_string(c.levelNum) + R"(,"control_type":"swipe"})";
        EXPECT_EQ(world.Take(), (std::vector<std::string>{"analytics Level_start " + parameters,
                                                          "analytics Level_finish " + parameters}));
    }
}

// The four events are interleaved, and the rewarded try is raised twice around a rewarded show. A
// shared counter would give it 3 the second time instead of 2.
TEST(GameAnalyticsController, EachAdEventCountsOnItsOwnStoredCounter) {
    AnalyticsWorld world;
    // A count left by an earlier run goes on from there: 4 becomes 5.
    world.Prefs().SetInt(PrefsKeys::INTERSTITIAL_TRY_SHOW_COUNT, 4);

    AdvertisingManager::OnTryShowInterstitial.Raise();
    AdvertisingManager::OnTryShowRewarded.Raise();
    AdvertisingManager::OnShowRewarded.Raise();
    AdvertisingManager::OnTryShowRewarded.Raise();
    AdvertisingManager::OnShowInterstitial.Raise();

    EXPECT_EQ(world.Take(), (std::vector<std::string>{
                                R"(analytics Interstitial_try_show {"count":5})",
                                R"(analytics Video_try_show {"count":1})",
                                R"(analytics Video_show {"count":1})",
                                R"(analytics Video_try_show {"count":2})",
                                R"(analytics Interstitial_show {"count":1})",
                            }));
    EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::INTERSTITIAL_TRY_SHOW_COUNT), 5);
    EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::INTERSTITIAL_SHOW_COUNT), 1);
    EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::REWARDED_TRY_SHOW_COUNT), 2);
    EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::REWARDED_SHOW_COUNT), 1);
}

// At the largest int another increment would overflow, so the counter keeps 2147483647. The event
// is still sent with that value, and the stored count does not change.
TEST(GameAnalyticsController, AdCountersStayAtTheTopOfTheirRange) {
    AnalyticsWorld world;
    const std::string counters[] = {PrefsKeys::INTERSTITIAL_TRY_SHOW_COUNT, PrefsKeys::INTERSTITIAL_SHOW_COUNT,
                                    PrefsKeys::REWARDED_TRY_SHOW_COUNT, PrefsKeys::REWARDED_SHOW_COUNT};
    for (const std::string& counter : counters) world.Prefs().SetInt(counter, std::numeric_limits<int>::max());

    AdvertisingManager::OnTryShowInterstitial.Raise();
    AdvertisingManager::OnShowInterstitial.Raise();
    AdvertisingManager::OnTryShowRewarded.Raise();
    AdvertisingManager::OnShowRewarded.Raise();

    EXPECT_EQ(world.Take(), (std::vector<std::string>{
                                R"(analytics Interstitial_try_show {"count":2147483647})",
                                R"(analytics Interstitial_show {"count":2147483647})",
                                R"(analytics Video_try_show {"count":2147483647})",
                                R"(analytics Video_show {"count":2147483647})",
                            }));
    for (const std::string& counter : counters) {
        EXPECT_EQ(world.Prefs().GetInt(counter), std::numeric_limits<int>::max()) << counter;
    }
}

// Each event produces a pair, with attribution ahead of analytics. Attribution takes a single
// value, so an upgrade passes on "Speed" and leaves out the level, and the level number 3 arrives
// as text.
TEST(GameAnalyticsController, ConnectedAttributionGetsEachEventFirstWithItsFirstParameterAsText) {
    AnalyticsWorld world;
    world.AddAttributionManager();
    world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, 3);
    // Without this frame the events below would reach analytics only, as the next test shows.
    world.game.Step();  // the attribution manager's first frame connects
    PlayerCarUpgradeSpeed speed;
    // Three rows leave room for an upgrade. The first one is reported as level 2, so counting
    // starts at 1.
    speed.Initialize(testing_support::SpeedUpgradeTable(std::vector<testing_support::UpgradeRow>(3)), world.Prefs());

    GameEvents::OnControlTypeConfigured.Raise("swipe");
    speed.Upgrade();
    GameEvents::OnLevelStarted.Raise(nullptr);
    AdvertisingManager::OnTryShowRewarded.Raise();
    // Lets the retention check run too; its event has no parameters, so its attribution entry has
    // no value.
    world.game.Step(kPastRetentionCheck);

    EXPECT_EQ(world.Take(), (std::vector<std::string>{
                                "attribution Control_type=swipe",
                                R"(analytics Control_type {"control_type":"swipe"})",
                                "attribution Upgrade=Speed",
                                R"(analytics Upgrade {"type":"Speed","level":2})",
                                "attribution Level_start=3",
                                R"(analytics Level_start {"level_num":3,"control_type":"tap"})",
                                "attribution Video_try_show=1",
                                R"(analytics Video_try_show {"count":1})",
                                "attribution Retentionsd_0_day",
                                "analytics Retentionsd_0_day",
                            }));
}

// The manager exists but no frame is stepped, so it has no instance yet. The event is neither held
// back for later nor lost to analytics.
TEST(GameAnalyticsController, EventsBeforeTheAttributionManagersFirstFrameGoToAnalyticsOnly) {
    AnalyticsWorld world;
    world.AddAttributionManager();
    GameEvents::OnControlTypeConfigured.Raise("tap");
    EXPECT_EQ(world.Take(), std::vector<std::string>{R"(analytics Control_type {"control_type":"tap"})"});
}

// A day number is sent only if it is greater than the last one stored, and it is then stored as
// the new last day. The first run date is kept once written, unless it cannot be read.
TEST(GameAnalyticsController, RetentionReportsTheDaysSinceTheFirstRunWhenTheyGrew) {
    struct Case {
        const char* name;
        // Here and in lastDay, no value means the key is not stored before the check.
        std::optional<std::string> firstRunDate;
        std::optional<int> lastDay;
        local_seconds now;
        std::vector<std::string> sent;
        std::string storedFirstRunDate;
        // No value means the key must still be absent after the check.
        std::optional<int> storedLastDay;
    };
    // Days are counted by calendar date, not in spans of 24 hours: from noon on 10 March to one
    // second past midnight is 12 hours, yet day 1. For 9 April the count is 21 days left in March
    // plus 9, which makes 30. The date is stored as noon whatever the time of the first run. An
    // unreadable date is replaced by today's noon, giving day 0, which is not above 7, so nothing
    // is sent.
    const std::vector<Case> cases = {
        {"first run, late in the evening", std::nullopt, std::nullopt, At(3, 10, 23, 59, 59),
         {"analytics Retentionsd_0_day"}, kMarch10Noon, 0},
        {"next day, one second after midnight", kMarch10Noon, 0, At(3, 11, 0, 0, 1),
         {"analytics Retentionsd_1_day"}, kMarch10Noon, 1},
        {"same day again", kMarch10Noon, 1, At(3, 11, 18), {}, kMarch10Noon, 1},
        {"30 days later, day 7 reported last", kMarch10Noon, 7, At(4, 9, 8),
         {"analytics Retentionsd_30_day"}, kMarch10Noon, 30},
        {"clock set back before the first run", kMarch10Noon, std::nullopt, At(3, 9, 12), {}, kMarch10Noon,
         std::nullopt},
        {"clock set back below the last day", kMarch10Noon, 7, At(3, 12, 12), {}, kMarch10Noon, 7},
        {"unreadable first run date: counts from today, keeping the days reported", "last tuesday", 7,
         At(3, 11, 9), {}, kMarch11Noon, 7},
        {"first run date with a time-zone marking", "5250142706427387904", 7, At(3, 11, 9), {}, kMarch11Noon, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsWorld world;
        // Set before any frame is stepped, so the check sees this date when it runs.
        world.clock.now = c.now;
        if (c.firstRunDate) world.Prefs().SetString(PrefsKeys::FIRST_RUN_DATE, *c.firstRunDate);
        if (c.lastDay) world.Prefs().SetInt(PrefsKeys::LAST_RETENTION_DAY, *c.lastDay);

        world.game.Step(kPastRetentionCheck);
        EXPECT_EQ(world.Take(), c.sent);
        EXPECT_EQ(world.Prefs().GetString(PrefsKeys::FIRST_RUN_DATE), c.storedFirstRunDate);
        // Tested apart from the value because 0 is a valid stored day, so a missing key has to be
        // told from it.
        EXPECT_EQ(world.Prefs().HasKey(PrefsKeys::LAST_RETENTION_DAY), c.storedLastDay.has_value());
        if (c.storedLastDay) {
            EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::LAST_RETENTION_DAY), *c.storedLastDay);
        }
    }
}

// The 54 frames stop just short of the second, and by then neither an event nor a first run date
// may exist. The remaining 16 frames bring the total to 70, past the check.
TEST(GameAnalyticsController, RetentionWaitsOneSecondOfGameTime) {
    AnalyticsWorld world;
    world.game.Step(54);  // 0.9 s
    EXPECT_EQ(world.Take(), std::vector<std::string>{});
    EXPECT_FALSE(world.Prefs().HasKey(PrefsKeys::FIRST_RUN_DATE));
    world.game.Step(kPastRetentionCheck - 54);
    EXPECT_EQ(world.Take(), std::vector<std::string>{"analytics Retentionsd_0_day"});
}

}  // namespace
