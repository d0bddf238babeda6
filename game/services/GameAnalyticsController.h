#pragma once
// Turns the game's happenings into analytics events (level starts and finishes, upgrades, the
// first run's control type, every attempt and every showing of an ad) and mirrors each to the
// install-attribution SDK when it is connected. Keeps a stored counter per ad event, and once per
// start reports retention: the calendar days since the first run, whenever that number has grown.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/services/DateTicks.h"
#include "sdk/analytics/AnalyticsParameter.h"

class IPlayerUpgrade;
class Level;
class RemoteConfigString;

class GameAnalyticsController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// Sends the event by name alone: to the attribution SDK when connected, then to analytics.
    void SendEvent(const std::string& key);
    /// Sends the event with `parameters` in their order; the attribution SDK (when connected) gets
    /// the first parameter's value as text, then analytics gets them all. Empty: as by name alone.
    void SendEvent(const std::string& key, const std::vector<sdk::AnalyticsParameter>& parameters);

protected:
    /// Follows the game's and the ad manager's events, and checks retention one second later.
    void OnEnable() override;
    void OnDisable() override;

private:
    void GameEvents_OnLevelStarted(Level* level);
    void GameEvents_OnLevelFinished(Level* level);
    void GameEvents_OnUpgradeDone(IPlayerUpgrade* upgrade);
    void GameEvents_OnControlTypeConfigured(const std::string& controlType);
    void AdvertisingManager_OnTryShowInterstitial();
    void AdvertisingManager_OnShowInterstitial();
    void AdvertisingManager_OnTryShowRewarded();
    void AdvertisingManager_OnShowRewarded();

    /// The level event with the stored level index (1 when absent) and the remote control type.
    void SendLevelEvent(const std::string& key);
    /// Stores the counter plus one and sends the event with that count.
    void SendCounterEvent(const std::string& key, const std::string& counterKey, const std::string& countParameter);

    engine::Routine RetentionRoutine();
    /// Sends the retention event when the days since the first run exceed the last day reported.
    void CheckRetention();
    /// Makes today the first run's day and reports day 0.
    void StartRetention(LocalTicks today);

    std::shared_ptr<const RemoteConfigString> _remoteConfigControl;
};
