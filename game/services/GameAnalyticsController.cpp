/*
 * Passes game and advertising callbacks on to a shared sending step, SendEvent, which serves the
 * attribution SDK first and the analytics service second. Level and ad callbacks reach it through
 * helpers that read or advance numbers in Prefs, while the upgrade and control type callbacks
 * build their parameters themselves. Since the attribution SDK gets just the first parameter's
 * value, the order within a parameter list matters. Retention runs apart from the callbacks: a
 * routine started on enabling waits, then compares today with the first-run date and the last
 * reported day, both held in Prefs.
 */
#include "game/services/GameAnalyticsController.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/ShortestNumber.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/common/StoredCounter.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/DateTicks.h"
#include "game/services/GameAnalytics.h"
#include "game/services/LocalClock.h"
#include "game/services/RemoteConfigString.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionInstance.h"

namespace {

using Advertising::AdvertisingManager;

constexpr float kRetentionDelaySeconds = 1.0f;

/// The value as the attribution SDK takes it: numbers in decimal, texts as they are.
std::string ValueText(const sdk::AnalyticsValue& value) {
    // The visitor is compiled for each type the variant can hold, and if constexpr keeps just the
    // branch that fits that type.
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<Held, bool>) {
                // bool has its own branch ahead of the integer one because std::to_chars does not
                // accept it.
                return held ? "true" : "false";
            } else if constexpr (std::is_floating_point_v<Held>) {
                char buffer[engine::kShortestNumberChars];
                return std::string(buffer, engine::WriteShortestNumber(buffer, held));
            } else {
                // A 64-bit integer takes at most 20 characters with its sign, so 32 leave room.
                // to_chars writes no terminator, hence the end taken from result.ptr.
                char buffer[32];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, held);
                return std::string(buffer, result.ptr);
            }
        },
        value);
}

// Fills the day into the event name, so day 3 gives "Retentionsd_3_day". The name must keep its
// "{0}": without it find returns npos and replace throws std::out_of_range.
std::string RetentionKey(std::int64_t day) {
    std::string key = GameAnalytics::Keys::RETENTION;
    static const std::string kDayPlaceholder{"{0}"};
    key.replace(key.find(kDayPlaceholder), kDayPlaceholder.size(), std::to_string(day));
    return key;
}

/// Today's local calendar date at noon: days counted between two such times are whole.
LocalTicks TodayAtNoon(const LocalClock& clock) {
    using namespace std::chrono;
    // floor drops the time of day, so 00:01 and 23:59 on 2024-03-10 both become 2024-03-10 12:00.
    // The conversion from seconds to ticks is exact and therefore implicit.
    return floor<days>(clock.Now()) + hours{12};
}

}  // namespace

void GameAnalyticsController::SendEvent(const std::string& key) {
    // A null instance means the attribution SDK is not connected; the event then goes to analytics
    // alone.
    if (sdk::AttributionInstance* attribution = AttributionManager::Instance().AttributionInstance()) {
        attribution->SendEvent(key);
    }
    GetScene().GetService<sdk::AnalyticsService>().CustomEvent(key);
}

void GameAnalyticsController::SendEvent(const std::string& key, const std::vector<sdk::AnalyticsParameter>& parameters) {
    // Handled first because front() below is undefined on an empty vector.
    if (parameters.empty()) {
        SendEvent(key);
        return;
    }
    if (sdk::AttributionInstance* attribution = AttributionManager::Instance().AttributionInstance()) {
        attribution->SendEvent(key, ValueText(parameters.front().value));
    }
    GetScene().GetService<sdk::AnalyticsService>().CustomEvent(key, parameters);
}

void GameAnalyticsController::OnEnable() {
    // Each subscription here has its counterpart in OnDisable; add or remove them in pairs, or a
    // disabled controller keeps receiving the event.
    GameEvents::OnLevelStarted.Subscribe<&GameAnalyticsController::GameEvents_OnLevelStarted>(this);
    GameEvents::OnLevelFinished.Subscribe<&GameAnalyticsController::GameEvents_OnLevelFinished>(this);
    GameEvents::OnUpgradeDone.Subscribe<&GameAnalyticsController::GameEvents_OnUpgradeDone>(this);
    GameEvents::OnControlTypeConfigured.Subscribe<&GameAnalyticsController::GameEvents_OnControlTypeConfigured>(this);
    AdvertisingManager::OnTryShowInterstitial.Subscribe<&GameAnalyticsController::AdvertisingManager_OnTryShowInterstitial>(this);
    AdvertisingManager::OnShowInterstitial.Subscribe<&GameAnalyticsController::AdvertisingManager_OnShowInterstitial>(this);
    AdvertisingManager::OnTryShowRewarded.Subscribe<&GameAnalyticsController::AdvertisingManager_OnTryShowRewarded>(this);
    AdvertisingManager::OnShowRewarded.Subscribe<&GameAnalyticsController::AdvertisingManager_OnShowRewarded>(this);
    // Starts on each enabling, not once per object. The stored last day keeps a second check on
    // the same date from sending again.
    StartRoutine(RetentionRoutine());
}

void GameAnalyticsController::OnDisable() {
    GameEvents::OnLevelStarted.Unsubscribe<&GameAnalyticsController::GameEvents_OnLevelStarted>(this);
    GameEvents::OnLevelFinished.Unsubscribe<&GameAnalyticsController::GameEvents_OnLevelFinished>(this);
    GameEvents::OnUpgradeDone.Unsubscribe<&GameAnalyticsController::GameEvents_OnUpgradeDone>(this);
    GameEvents::OnControlTypeConfigured.Unsubscribe<&GameAnalyticsController::GameEvents_OnControlTypeConfigured>(this);
    AdvertisingManager::OnTryShowInterstitial.Unsubscribe<&GameAnalyticsController::AdvertisingManager_OnTryShowInterstitial>(this);
    AdvertisingManager::OnShowInterstitial.Unsubscribe<&GameAnalyticsController::AdvertisingManager_OnShowInterstitial>(this);
    AdvertisingManager::OnTryShowRewarded.Unsubscribe<&GameAnalyticsController::AdvertisingManager_OnTryShowRewarded>(this);
    AdvertisingManager::OnShowRewarded.Unsubscribe<&GameAnalyticsController::AdvertisingManager_OnShowRewarded>(this);
}

void GameAnalyticsController::GameEvents_OnLevelStarted(Level* /*level*/) {
    SendLevelEvent(GameAnalytics::Keys::LEVEL_START);
}

void GameAnalyticsController::GameEvents_OnLevelFinished(Level* /*level*/) {
    SendLevelEvent(GameAnalytics::Keys::LEVEL_FINISH);
}

void GameAnalyticsController::GameEvents_OnUpgradeDone(IPlayerUpgrade* upgrade) {
    // The type comes first so that it, and not the level, is the value the attribution SDK
    // receives.
    SendEvent(GameAnalytics::Keys::UPGRADE,
              {{GameAnalytics::Params::UPGRADE_TYPE, std::string(PlayerUpgradeTypeName(upgrade->UpgradeType()))},
               {GameAnalytics::Params::UPGRADE_LEVEL, upgrade->Level()}});
}

void GameAnalyticsController::GameEvents_OnControlTypeConfigured(const std::string& controlType) {
    SendEvent(GameAnalytics::Keys::CONTROL_TYPE, {{GameAnalytics::Params::CONTROL_TYPE, controlType}});
}

void GameAnalyticsController::AdvertisingManager_OnTryShowInterstitial() {
    SendCounterEvent(GameAnalytics::Keys::INTERSTITIAL_TRY_SHOW, PrefsKeys::INTERSTITIAL_TRY_SHOW_COUNT,
                     GameAnalytics::Params::COUNT_TRY_SHOW_INTERSTITIAL);
}

void GameAnalyticsController::AdvertisingManager_OnShowInterstitial() {
    SendCounterEvent(GameAnalytics::Keys::INTERSTITIAL_SHOW, PrefsKeys::INTERSTITIAL_SHOW_COUNT,
                     GameAnalytics::Params::COUNT_SHOW_INTERSTITIAL);
}

void GameAnalyticsController::AdvertisingManager_OnTryShowRewarded() {
    SendCounterEvent(GameAnalytics::Keys::VIDEO_TRY_SHOW, PrefsKeys::REWARDED_TRY_SHOW_COUNT,
                     GameAnalytics::Params::COUNT_TRY_SHOW_VIDEO);
}

void GameAnalyticsController::AdvertisingManager_OnShowRewarded() {
    SendCounterEvent(GameAnalytics::Keys::VIDEO_SHOW, PrefsKeys::REWARDED_SHOW_COUNT,
                     GameAnalytics::Params::COUNT_SHOW_VIDEO);
}

void GameAnalyticsController::SendLevelEvent(const std::string& key) {
    // The stored index itself, not the level number the main screen shows.
    const int levelIndex = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::LEVEL_INDEX, 1);
    // With a stored index of 7 the attribution SDK gets "7"; the control type reaches analytics
    // only. That text is empty while the config has never been enabled.
    SendEvent(key, {{GameAnalytics::Params::LEVEL_NUMBER, levelIndex},
                    {GameAnalytics::Params::CONTROL_TYPE, _remoteConfigControl->Value()}});
}

void GameAnalyticsController::SendCounterEvent(const std::string& key, const std::string& counterKey,
                                               const std::string& countParameter) {
    // The counter is advanced before sending, so the count includes the present event. Attempts
    // and showings use separate keys in Prefs and are counted independently.
    const int count = IncrementStoredCounter(GetScene().GetService<engine::Prefs>(), counterKey);
    SendEvent(key, {{countParameter, count}});
}

engine::Routine GameAnalyticsController::RetentionRoutine() {
    co_await engine::WaitSeconds{kRetentionDelaySeconds};
    CheckRetention();
}

// Both dates sit at noon, so their difference is a whole number of days. With a first run on 10
// March and 0 as the last reported day, a check on 11 March sends day 1 and a second one that day
// sends nothing. If the next check is on 15 March, it sends day 5 alone; the days between are not
// made up.
void GameAnalyticsController::CheckRetention() {
    engine::Prefs& prefs = GetScene().GetService<engine::Prefs>();
    const LocalTicks today = TodayAtNoon(GetScene().GetService<LocalClock>());
    if (!prefs.HasKey(PrefsKeys::FIRST_RUN_DATE)) {
        StartRetention(today);
        return;
    }
    std::optional<LocalTicks> firstRun = ParseDateTicks(prefs.GetString(PrefsKeys::FIRST_RUN_DATE));
    if (!firstRun) {
        // Only a hand-edited store gets here. The first run's day is lost, so counting starts again
        // from today; the days reported already stay reported, so none is sent twice.
        engine::Log::Warning(
            "GameAnalyticsController: the stored \"first_run_date\" is not a date tick count; retention now "
            "counts from today, and only days beyond the last one reported are sent.");
        prefs.SetString(PrefsKeys::FIRST_RUN_DATE, FormatDateTicks(today));
        // The difference below is now 0, so nothing is sent today. If day 5 was the last one
        // reported, the next event is day 6 counted from the new date.
        firstRun = today;
    }
    const int lastReportedDay = prefs.GetInt(PrefsKeys::LAST_RETENTION_DAY, 0);
    // Truncated towards zero; a clock set back before the first run gives a day below any reported.
    const auto day = std::chrono::duration_cast<std::chrono::days>(today - *firstRun).count();
    // Covers a repeated check on the same day as well as a negative day from a clock set back.
    if (lastReportedDay >= day) return;
    // Any span within years 1 to 9999 is under 3.7 million days, so the cast to int loses nothing.
    prefs.SetInt(PrefsKeys::LAST_RETENTION_DAY, static_cast<int>(day));
    SendEvent(RetentionKey(day));
}

// Runs when no first-run date is stored. Unlike the path for an unreadable date, it also resets
// the last reported day, and that 0 keeps later checks on the same date from sending day 0 again.
void GameAnalyticsController::StartRetention(LocalTicks today) {
    engine::Prefs& prefs = GetScene().GetService<engine::Prefs>();
    prefs.SetString(PrefsKeys::FIRST_RUN_DATE, FormatDateTicks(today));
    prefs.SetInt(PrefsKeys::LAST_RETENTION_DAY, 0);
    SendEvent(RetentionKey(0));
}
