/*
 * Tracks a status per ad unit and drives it from two sides: the show calls and the callbacks of
 * the SDK found in the scene. SDK initialization requests an interstitial and a rewarded video, a
 * loaded callback makes the unit Ready, and a show call hands a Ready unit to the SDK. An expired
 * ad is requested again at once, while a failed one waits for the next show call. The armed
 * completion and the reward flag are single fields shared by all rewarded units, so they describe
 * one video at a time.
 */
#include "game/services/AdvertisingManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/services/UnitIds.h"
#include "sdk/ads/AdsSdk.h"

namespace Advertising {

// From None the call starts a load, and during Requesting it adds no second request; in both cases
// nothing is shown now and the loaded ad serves a later call.
void AdvertisingManager::ShowInterstitial(const std::string& unitId) {
    AdsUnitInfo& unit = GetAdUnit(unitId);
    if (unit._status == AdsUnitStatus::Ready) {
        // Stays Ready until the SDK reports the ad as shown.
        if (_adsSdk) _adsSdk->ShowInterstitial(unit._unitId);
    } else if (unit._status != AdsUnitStatus::Requesting) {
        // Set before the request, so that a callback raised during the request has the last word
        // on the status.
        unit._status = AdsUnitStatus::Requesting;
        RequestInterstitial(unit._unitId);
    }
    OnTryShowInterstitial.Raise();
}

void AdvertisingManager::ShowRewarded(const std::string& unitId, std::function<void(bool)> onComplete) {
    AdsUnitInfo& unit = GetAdUnit(unitId);
    if (unit._status == AdsUnitStatus::Ready) {
        // Flag and completion are set before the SDK call: a flag left true by an earlier video
        // would grant this one, and a close reported during the call would find no completion.
        _shouldRecieveReward = false;
        _onRewardedShown = std::move(onComplete);
        if (_adsSdk) _adsSdk->ShowRewardedVideo(unit._unitId);
    } else if (unit._status != AdsUnitStatus::Requesting) {
        unit._status = AdsUnitStatus::Requesting;
        RequestRewardedVideo(unit._unitId);
    }
    OnTryShowRewarded.Raise();
}

// Looks the unit up without registering it, so a query leaves the table unchanged, unlike
// GetAdUnit.
AdvertisingManager::AdsUnitStatus AdvertisingManager::UnitStatus(std::string_view unitId) const {
    const auto found = std::find_if(_adsUnits.begin(), _adsUnits.end(),
                                    [unitId](const AdsUnitInfo& unit) { return unit._unitId == unitId; });
    return found == _adsUnits.end() ? AdsUnitStatus::None : found->_status;
}

void AdvertisingManager::OnEnable() {
    // A scene without the SDK (a tool, a test) simply never gets an ad.
    _adsSdk = GetScene().FindService<sdk::AdsSdk>();
    // The pointer stays null in this case, and OnDisable, the show calls and the request helpers
    // test it before they use the SDK.
    if (!_adsSdk) return;
    _adsSdk->OnSdkInitialized.Subscribe<&AdvertisingManager::AdsSdk_OnSdkInitialized>(this);
    _adsSdk->OnInterstitialLoaded.Subscribe<&AdvertisingManager::AdsSdk_OnInterstitialLoaded>(this);
    _adsSdk->OnInterstitialShown.Subscribe<&AdvertisingManager::AdsSdk_OnInterstitialShown>(this);
    _adsSdk->OnInterstitialFailed.Subscribe<&AdvertisingManager::AdsSdk_OnInterstitialFailed>(this);
    _adsSdk->OnInterstitialExpired.Subscribe<&AdvertisingManager::AdsSdk_OnInterstitialExpired>(this);
    _adsSdk->OnRewardedVideoLoaded.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoLoaded>(this);
    _adsSdk->OnRewardedVideoShown.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoShown>(this);
    _adsSdk->OnRewardedVideoFailed.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoFailed>(this);
    _adsSdk->OnRewardedVideoExpired.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoExpired>(this);
    _adsSdk->OnRewardedVideoClosed.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoClosed>(this);
    _adsSdk->OnRewardedVideoReceivedReward.Subscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoReceivedReward>(this);
}

void AdvertisingManager::OnDisable() {
    // The list below mirrors the subscriptions of OnEnable one for one; a handler added there
    // needs its counterpart here, or it stays subscribed after the manager is disabled.
    if (!_adsSdk) return;
    _adsSdk->OnSdkInitialized.Unsubscribe<&AdvertisingManager::AdsSdk_OnSdkInitialized>(this);
    _adsSdk->OnInterstitialLoaded.Unsubscribe<&AdvertisingManager::AdsSdk_OnInterstitialLoaded>(this);
    _adsSdk->OnInterstitialShown.Unsubscribe<&AdvertisingManager::AdsSdk_OnInterstitialShown>(this);
    _adsSdk->OnInterstitialFailed.Unsubscribe<&AdvertisingManager::AdsSdk_OnInterstitialFailed>(this);
    _adsSdk->OnInterstitialExpired.Unsubscribe<&AdvertisingManager::AdsSdk_OnInterstitialExpired>(this);
    _adsSdk->OnRewardedVideoLoaded.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoLoaded>(this);
    _adsSdk->OnRewardedVideoShown.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoShown>(this);
    _adsSdk->OnRewardedVideoFailed.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoFailed>(this);
    _adsSdk->OnRewardedVideoExpired.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoExpired>(this);
    _adsSdk->OnRewardedVideoClosed.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoClosed>(this);
    _adsSdk->OnRewardedVideoReceivedReward.Unsubscribe<&AdvertisingManager::AdsSdk_OnRewardedVideoReceivedReward>(this);
    // Cleared last because the lines above still use it. From here on show calls and requests no
    // longer reach the SDK, while the unit statuses keep their values.
    _adsSdk = nullptr;
}

// The reference points into a vector, so registering another unit can invalidate it: use it at
// once, and fetch it again after any call that may add a unit.
AdvertisingManager::AdsUnitInfo& AdvertisingManager::GetAdUnit(const std::string& unitId) {
    const auto found = std::find_if(_adsUnits.begin(), _adsUnits.end(),
                                    [&unitId](const AdsUnitInfo& unit) { return unit._unitId == unitId; });
    if (found != _adsUnits.end()) return *found;
    return _adsUnits.emplace_back(AdsUnitInfo{unitId, AdsUnitStatus::None});
}

void AdvertisingManager::RequestInterstitial(const std::string& unitId) const {
    if (_adsSdk) _adsSdk->RequestInterstitial(unitId, "", "");
}

void AdvertisingManager::RequestRewardedVideo(const std::string& unitId) const {
    if (_adsSdk) {
        _adsSdk->RequestRewardedVideo(unitId, {}, {}, {}, sdk::AdsSdk::kNoLocation, sdk::AdsSdk::kNoLocation, {});
    }
}

void AdvertisingManager::AdsSdk_OnSdkInitialized(const std::string& /*adUnitId*/) {
    if (!_unitIds) {
        engine::Log::Error(
            "AdvertisingManager: the ad SDK is ready but the manager has no unit ids, so no ad unit was "
            "prepared; author the manager's UnitIds in the main scene.");
        return;
    }
    // Plugins are loaded for the banner unit too, but only the interstitial and the rewarded video
    // are requested here.
    _adsSdk->LoadInterstitialPluginsForAdUnits({_unitIds->INTERSTITIAL_UNIT_ID()});
    _adsSdk->LoadRewardedVideoPluginsForAdUnits({_unitIds->REWARDED_UNIT_ID()});
    _adsSdk->LoadBannerPluginsForAdUnits({_unitIds->BANNER_UNIT_ID()});
    // Marked first, so that a show call made while this ad is loading does not request it a second
    // time.
    GetAdUnit(_unitIds->INTERSTITIAL_UNIT_ID())._status = AdsUnitStatus::Requesting;
    RequestInterstitial(_unitIds->INTERSTITIAL_UNIT_ID());
    GetAdUnit(_unitIds->REWARDED_UNIT_ID())._status = AdsUnitStatus::Requesting;
    RequestRewardedVideo(_unitIds->REWARDED_UNIT_ID());
}

void AdvertisingManager::AdsSdk_OnInterstitialLoaded(const std::string& adUnitId) {
    GetAdUnit(adUnitId)._status = AdsUnitStatus::Ready;
}

void AdvertisingManager::AdsSdk_OnInterstitialShown(const std::string& adUnitId) {
    // The status stays None while the next request is under way.
    GetAdUnit(adUnitId)._status = AdsUnitStatus::None;
    // The next interstitial is requested as soon as this one is shown; a rewarded unit waits for
    // its close callback instead.
    RequestInterstitial(adUnitId);
    OnShowInterstitial.Raise();
}

void AdvertisingManager::AdsSdk_OnInterstitialFailed(const std::string& adUnitId, std::string_view /*errorCode*/) {
    // No new request: the next show call asks again.
    GetAdUnit(adUnitId)._status = AdsUnitStatus::None;
}

void AdvertisingManager::AdsSdk_OnInterstitialExpired(const std::string& adUnitId) {
    // Leaving Ready keeps a show call from handing the expired ad to the SDK while its replacement
    // loads.
    GetAdUnit(adUnitId)._status = AdsUnitStatus::Requesting;
    RequestInterstitial(adUnitId);
}

void AdvertisingManager::AdsSdk_OnRewardedVideoLoaded(const std::string& adUnitId) {
    GetAdUnit(adUnitId)._status = AdsUnitStatus::Ready;
}

void AdvertisingManager::AdsSdk_OnRewardedVideoShown(const std::string& adUnitId) {
    GetAdUnit(adUnitId);  // registers the unit, like every callback; its status is left alone
    OnShowRewarded.Raise();
}

void AdvertisingManager::AdsSdk_OnRewardedVideoFailed(const std::string& adUnitId, std::string_view /*errorCode*/) {
    GetAdUnit(adUnitId)._status = AdsUnitStatus::None;
}

void AdvertisingManager::AdsSdk_OnRewardedVideoExpired(const std::string& adUnitId) {
    GetAdUnit(adUnitId)._status = AdsUnitStatus::Requesting;
    RequestRewardedVideo(adUnitId);
}

// Passes on the flag as it stands at closing, so the reward callback has to come first: reward
// then close gives true, close alone gives false.
void AdvertisingManager::AdsSdk_OnRewardedVideoClosed(const std::string& adUnitId) {
    // Taken out before the call, so that a completion which asks for the next video keeps the
    // completion it armed, and no completion runs twice.
    if (std::function<void(bool)> onComplete = std::exchange(_onRewardedShown, nullptr)) {
        onComplete(_shouldRecieveReward);
    }
    // The status stays None while the next request is under way.
    GetAdUnit(adUnitId)._status = AdsUnitStatus::None;
    RequestRewardedVideo(adUnitId);
}

// Only notes the grant; the caller hears of it at the close. Label and amount are ignored, so the
// size of the reward is the caller's decision.
void AdvertisingManager::AdsSdk_OnRewardedVideoReceivedReward(const std::string& /*adUnitId*/,
                                                              const std::string& /*label*/, int /*amount*/) {
    _shouldRecieveReward = true;
}

}  // namespace Advertising
