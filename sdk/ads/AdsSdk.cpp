/*
 * Runs the ad life cycle between the game's calls and the events it gets back. Calls check what
 * they can at once and queue their answers as notices; Update delivers these, then moves the
 * start-up clock, the inventory and the ad screen on by the same time step. The inventory answers
 * through the private listener methods, and Raise turns an outcome into a trace record followed by
 * the matching public event. Requests and shows fail until start-up has finished, but units may be
 * prepared before that.
 */
#include "sdk/ads/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Scene.h"
#include "sdk/ads/AdErrorCodes.h"
#include "sdk/ads/AdTime.h"

namespace sdk {
namespace {


// "No location" needs both values to be kNoLocation. With only one of them set so, as in (99999,
// 10), the range check refuses the pair. The limits themselves, 90 and 180, are accepted.
bool IsValidLocation(double latitude, double longitude) {
    if (latitude == AdsSdk::kNoLocation && longitude == AdsSdk::kNoLocation) return true;
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

}  // namespace

// The inventory is built from the member, since the parameter has been moved from by then. This
// relies on _settings being declared before _inventory.
AdsSdk::AdsSdk(AdsSettings settings, std::uint64_t seed) : _settings(std::move(settings)), _inventory(_settings, seed) {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::Initialize(const std::string& adUnitId) {
    TraceCall("Initialize", adUnitId);
    // A repeated call is still traced, but the unit id of the first one is kept and reported when
    // start-up ends.
    if (_startup != Startup::NotStarted) return;
    _startup = Startup::Starting;
    // Even a latency of 0 finishes in the next Update and not here, so the callback never comes
    // from inside Initialize.
    _startupSecondsLeft = _settings.initializeSeconds;
    _initializeUnitId = adUnitId;
}

void AdsSdk::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    Prepare("LoadInterstitialPluginsForAdUnits", AdFormat::Interstitial, adUnitIds);
}

void AdsSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    Prepare("LoadRewardedVideoPluginsForAdUnits", AdFormat::RewardedVideo, adUnitIds);
}

void AdsSdk::LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    Prepare("LoadBannerPluginsForAdUnits", AdFormat::Banner, adUnitIds);
}

void AdsSdk::RequestInterstitial(const std::string& adUnitId, std::string_view /*keywords*/,
                                 std::string_view /*userDataKeywords*/) {
    TraceCall("RequestInterstitial", adUnitId);
    Request(AdFormat::Interstitial, adUnitId);
}

void AdsSdk::ShowInterstitial(const std::string& adUnitId) {
    TraceCall("ShowInterstitial", adUnitId);
    Show(AdFormat::Interstitial, adUnitId);
}

void AdsSdk::RequestRewardedVideo(const std::string& adUnitId, std::span<const MediationSetting> /*mediationSettings*/,
                                  std::string_view /*keywords*/, std::string_view /*userDataKeywords*/,
                                  double latitude, double longitude, std::string_view /*customerId*/) {
    TraceCall("RequestRewardedVideo", adUnitId);
    // Checked ahead of the start-up state, so a bad location is reported as such even before the
    // SDK is ready.
    if (!IsValidLocation(latitude, longitude)) {
        Notify(Callback::Failed, AdFormat::RewardedVideo, adUnitId, AdErrorCodes::kInvalidLocation);
        return;
    }
    Request(AdFormat::RewardedVideo, adUnitId);
}

void AdsSdk::ShowRewardedVideo(const std::string& adUnitId, std::string_view /*customData*/) {
    TraceCall("ShowRewardedVideo", adUnitId);
    Show(AdFormat::RewardedVideo, adUnitId);
}

void AdsSdk::Update(float unscaledSeconds) {
    // A negative frame time counts as 0, so no timer runs backwards; notices are delivered all the
    // same.
    const float seconds = std::max(unscaledSeconds, 0.0f);
    DeliverNotices();
    // Each stage sees what handlers did in the stages before it. A request made from
    // OnSdkInitialized is already in the inventory when it advances below, so this step's time
    // counts towards its load.
    AdvanceStartup(seconds);
    _inventory.Advance(seconds, *this);
    AdvanceScreen(seconds);
}

// The listener methods raise directly instead of queuing, because the inventory calls them only
// from its Advance, which already runs inside Update.
void AdsSdk::OnAdLoaded(AdFormat format, const std::string& unitId) { Raise(Callback::Loaded, format, unitId); }

void AdsSdk::OnAdFailed(AdFormat format, const std::string& unitId, std::string_view errorCode) {
    Raise(Callback::Failed, format, unitId, errorCode);
}

void AdsSdk::OnAdExpired(AdFormat format, const std::string& unitId) { Raise(Callback::Expired, format, unitId); }

// Works in any start-up state. Each unit gets its own trace record, so an empty list leaves no
// trace.
void AdsSdk::Prepare(std::string_view callName, AdFormat format, const std::vector<std::string>& adUnitIds) {
    for (const std::string& unitId : adUnitIds) {
        TraceCall(callName, unitId);
        _inventory.Prepare(format, unitId);
    }
}

void AdsSdk::Request(AdFormat format, const std::string& adUnitId) {
    if (_startup != Startup::Ready) {
        Notify(Callback::Failed, format, adUnitId, AdErrorCodes::kNotInitialized);
        return;
    }
    switch (_inventory.Request(format, adUnitId)) {
        // No notice here: the outcome arrives through the listener, and a request made while
        // another is loading shares that one answer.
        case AdInventory::RequestResult::Started:
        case AdInventory::RequestResult::AlreadyLoading:
            break;
        // Answered with another loaded callback; the ad keeps its remaining lifetime and is not
        // renewed.
        case AdInventory::RequestResult::AlreadyLoaded:
            Notify(Callback::Loaded, format, adUnitId);
            break;
        case AdInventory::RequestResult::UnitNotPrepared:
            Notify(Callback::Failed, format, adUnitId, AdErrorCodes::kUnitNotPrepared);
            break;
    }
}

// The order of the checks matters because Take uses up the ad. A show refused for start-up, an ad
// already on screen or a lack of scene leaves the ad loaded. With showsFail set the ad has been
// taken by the time the show fails, so the unit must be requested again.
void AdsSdk::Show(AdFormat format, const std::string& adUnitId) {
    std::string_view error;
    if (_startup != Startup::Ready) {
        error = AdErrorCodes::kNotInitialized;
    } else if (_screen) {
        error = AdErrorCodes::kAlreadyShowing;
    } else if (!engine::Scene::HasCurrent()) {
        error = AdErrorCodes::kNoScene;
    } else if (!_inventory.Take(format, adUnitId)) {
        error = AdErrorCodes::kNoAdReady;
    } else if (_settings.showsFail) {
        error = AdErrorCodes::kPlaybackFailed;
    }
    if (!error.empty()) {
        Notify(Callback::Failed, format, adUnitId, error);
        return;
    }
    const AdFormatSettings& timing =
        format == AdFormat::RewardedVideo ? _settings.rewardedVideo : _settings.interstitial;
    _screen = std::make_unique<AdScreen>(engine::Scene::Current(), format, timing, _settings.endCardSeconds);
    _screenFormat = format;
    _screenUnitId = adUnitId;
    // IsShowingAd is already true at this point, while the shown callback waits in the queue.
    Notify(Callback::Shown, format, adUnitId);
}

void AdsSdk::Notify(Callback callback, AdFormat format, const std::string& unitId, std::string_view errorCode) {
    // The notice copies the unit id but keeps only a view of the error code, so the code's
    // characters must outlive the wait for the next Update.
    _notices.push_back(Notice{callback, format, unitId, errorCode});
}

void AdsSdk::DeliverNotices() {
    // Notices that handlers cause wait for the next Update, as they would on a real network.
    std::swap(_notices, _delivering);
    // The swap has left _notices empty, so handlers that call back into the SDK append there and
    // do not disturb the list being walked.
    for (const Notice& notice : _delivering) Raise(notice.callback, notice.format, notice.unitId, notice.errorCode);
    _delivering.clear();
}

void AdsSdk::AdvanceStartup(float seconds) {
    if (_startup != Startup::Starting) return;
    _startupSecondsLeft -= seconds;
    if (_startupSecondsLeft > kAdTimeTolerance) return;
    // Set before the events go out, so that their handlers can request ads straight away.
    _startup = Startup::Ready;
    OnTrace.Raise(AdsTraceRecord{AdsTraceKind::Callback, "OnSdkInitialized", _initializeUnitId, {}, {}});
    OnSdkInitialized.Raise(_initializeUnitId);
}

void AdsSdk::AdvanceScreen(float seconds) {
    if (!_screen) return;
    const AdScreenStep step = _screen->Advance(seconds);
    // The reward goes out before the close, even when one step reports both. Its handlers run
    // while _screen is still set, so a show from there fails with kAlreadyShowing. An interstitial
    // reaches its end without a callback.
    if (step.reachedEnd && _screenFormat == AdFormat::RewardedVideo) {
        OnTrace.Raise(AdsTraceRecord{AdsTraceKind::Callback, "OnRewardedVideoReceivedReward", _screenUnitId,
                                     _settings.rewardLabel, _settings.rewardAmount});
        OnRewardedVideoReceivedReward.Raise(_screenUnitId, _settings.rewardLabel, _settings.rewardAmount);
    }
    if (!step.closed) return;
    // Off screen before the callback, so that its handlers may show the next ad at once.
    _screen.reset();
    // The id moves to a local because a handler may show the next ad, which assigns _screenUnitId
    // while Raise is still passing the old id on.
    const std::string unitId = std::move(_screenUnitId);
    _screenUnitId.clear();
    Raise(Callback::Closed, _screenFormat, unitId);
}

void AdsSdk::Raise(Callback callback, AdFormat format, const std::string& unitId, std::string_view errorCode) {
    const bool interstitial = format == AdFormat::Interstitial;
    std::string_view name;
    switch (callback) {
        case Callback::Loaded:
            name = interstitial ? "OnInterstitialLoaded" : "OnRewardedVideoLoaded";
            break;
        case Callback::Failed:
            name = interstitial ? "OnInterstitialFailed" : "OnRewardedVideoFailed";
            break;
        case Callback::Expired:
            name = interstitial ? "OnInterstitialExpired" : "OnRewardedVideoExpired";
            break;
        case Callback::Shown:
            name = interstitial ? "OnInterstitialShown" : "OnRewardedVideoShown";
            break;
        case Callback::Closed:
            name = interstitial ? "OnInterstitialDismissed" : "OnRewardedVideoClosed";
            break;
    }
    // The trace comes before the event, so an observer sees a callback ahead of the calls its
    // handlers make in response.
    OnTrace.Raise(AdsTraceRecord{AdsTraceKind::Callback, name, unitId, errorCode, {}});
    switch (callback) {
        case Callback::Loaded:
            (interstitial ? OnInterstitialLoaded : OnRewardedVideoLoaded).Raise(unitId);
            break;
        case Callback::Failed:
            (interstitial ? OnInterstitialFailed : OnRewardedVideoFailed).Raise(unitId, errorCode);
            break;
        case Callback::Expired:
            (interstitial ? OnInterstitialExpired : OnRewardedVideoExpired).Raise(unitId);
            break;
        case Callback::Shown:
            (interstitial ? OnInterstitialShown : OnRewardedVideoShown).Raise(unitId);
            break;
        case Callback::Closed:
            (interstitial ? OnInterstitialDismissed : OnRewardedVideoClosed).Raise(unitId);
            break;
    }
}

// Calls are traced from inside the call itself, unlike callbacks, so one that is then refused or
// ignored leaves a record too.
void AdsSdk::TraceCall(std::string_view name, std::string_view unitId) {
    OnTrace.Raise(AdsTraceRecord{AdsTraceKind::Call, name, unitId, {}, {}});
}

}  // namespace sdk
