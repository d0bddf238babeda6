#pragma once
// Simulated advertising mediation SDK. It behaves like a real network seen from the game: it
// reports itself initialised some time after Initialize, requests complete after a latency and
// are filled by a fill rate, loaded ads expire, and a shown ad takes over the screen until it is
// closed. Every callback is raised on the caller's thread, from Update, never from inside the call
// that caused it.
//
// Each frame the application calls Update with the real frame time. While IsShowingAd() it does
// not step the game's scene (the game is paused; the time scale is left alone) but still delivers
// UI input, which the ad screen on top takes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdInventory.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/ads/AdsTraceRecord.h"

namespace sdk {

/// A network-specific setting passed along with a rewarded video request.
struct MediationSetting {
    std::string name;
    std::string value;
};

class AdsSdk final : private AdInventory::Listener {
public:
    /// The latitude and longitude that mean "no location".
    static constexpr double kNoLocation = 99999.0;

    /// `seed` drives the fill draws, so equal seeds give equal runs.
    AdsSdk(AdsSettings settings, std::uint64_t seed);
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;
    ~AdsSdk();

    /// Starts the SDK; OnSdkInitialized(adUnitId) follows after the start-up latency. Later calls do nothing.
    void Initialize(const std::string& adUnitId = {});
    /// Prepares units for their format; only prepared units can be requested.
    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds);

    /// Loads an ad: OnInterstitialLoaded or OnInterstitialFailed follows. Keywords are accepted and not used.
    void RequestInterstitial(const std::string& adUnitId, std::string_view keywords = {},
                             std::string_view userDataKeywords = {});
    /// Shows the unit's loaded ad: OnInterstitialShown, later OnInterstitialDismissed; or OnInterstitialFailed.
    void ShowInterstitial(const std::string& adUnitId);
    /// Loads a video: OnRewardedVideoLoaded or OnRewardedVideoFailed follows. Latitude in -90..90 and
    /// longitude in -180..180, or both kNoLocation; anything else fails the request.
    void RequestRewardedVideo(const std::string& adUnitId, std::span<const MediationSetting> mediationSettings = {},
                              std::string_view keywords = {}, std::string_view userDataKeywords = {},
                              double latitude = kNoLocation, double longitude = kNoLocation,
                              std::string_view customerId = {});
    /// Shows the unit's loaded video: OnRewardedVideoShown, OnRewardedVideoReceivedReward if it is
    /// watched to the end, then OnRewardedVideoClosed; or OnRewardedVideoFailed.
    void ShowRewardedVideo(const std::string& adUnitId, std::string_view customData = {});

    /// An ad screen is up; the game must not be stepped.
    [[nodiscard]] bool IsShowingAd() const { return _screen != nullptr; }
    /// Lets `unscaledSeconds` of real time pass and raises the callbacks that fell due, in this
    /// order: those caused by calls since the last Update, the initialised callback, loads and
    /// expiries, then the ad on screen.
    void Update(float unscaledSeconds);

    engine::Event<const std::string&> OnSdkInitialized;
    engine::Event<const std::string&> OnInterstitialLoaded;
    engine::Event<const std::string&> OnInterstitialShown;
    /// (unitId, errorCode) with a code from AdErrorCodes.
    engine::Event<const std::string&, std::string_view> OnInterstitialFailed;
    engine::Event<const std::string&> OnInterstitialExpired;
    engine::Event<const std::string&> OnInterstitialDismissed;
    engine::Event<const std::string&> OnRewardedVideoLoaded;
    engine::Event<const std::string&> OnRewardedVideoShown;
    /// (unitId, errorCode) with a code from AdErrorCodes.
    engine::Event<const std::string&, std::string_view> OnRewardedVideoFailed;
    engine::Event<const std::string&> OnRewardedVideoExpired;
    engine::Event<const std::string&> OnRewardedVideoClosed;
    /// (unitId, label, amount)
    engine::Event<const std::string&, const std::string&, int> OnRewardedVideoReceivedReward;

    /// Every call and every callback, for observers such as the trace.
    engine::Event<const AdsTraceRecord&> OnTrace;

private:
    enum class Callback { Loaded, Failed, Expired, Shown, Closed };
    enum class Startup { NotStarted, Starting, Ready };
    /// A callback that a call caused, raised at the next Update.
    struct Notice {
        Callback callback;
        AdFormat format;
        std::string unitId;
        std::string_view errorCode;
    };

    void OnAdLoaded(AdFormat format, const std::string& unitId) override;
    void OnAdFailed(AdFormat format, const std::string& unitId, std::string_view errorCode) override;
    void OnAdExpired(AdFormat format, const std::string& unitId) override;

    void Prepare(std::string_view callName, AdFormat format, const std::vector<std::string>& adUnitIds);
    void Request(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId);
    void Notify(Callback callback, AdFormat format, const std::string& unitId, std::string_view errorCode = {});
    void DeliverNotices();
    void AdvanceStartup(float seconds);
    void AdvanceScreen(float seconds);
    void Raise(Callback callback, AdFormat format, const std::string& unitId, std::string_view errorCode = {});
    void TraceCall(std::string_view name, std::string_view unitId = {});

    AdsSettings _settings;
    AdInventory _inventory;
    Startup _startup = Startup::NotStarted;
    double _startupSecondsLeft = 0.0;
    std::string _initializeUnitId;
    std::vector<Notice> _notices;
    std::vector<Notice> _delivering;
    std::unique_ptr<AdScreen> _screen;
    AdFormat _screenFormat = AdFormat::Interstitial;
    std::string _screenUnitId;
};

}  // namespace sdk
