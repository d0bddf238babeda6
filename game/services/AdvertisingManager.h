#pragma once
// The game's side of the ad mediation SDK: one status per ad unit, ads requested ahead of time so
// that they are ready when wanted, interstitials and rewarded videos shown on request, and the
// outcome of a rewarded video handed back to its caller. Every attempt to show and every actual
// showing is announced on the static events, which analytics counts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/SingletonComponent.h"

namespace sdk {
class AdsSdk;
}

namespace Advertising {

class UnitIds;

class AdvertisingManager : public engine::SingletonComponent<AdvertisingManager> {
    template <class, class> friend struct engine::Authoring;

public:
    enum class AdsUnitStatus : std::int32_t {
        /// Nothing loaded and no request known to be under way.
        None = 0,
        /// A request was made; its outcome is awaited.
        Requesting = 1,
        /// Declared for the SDK's vocabulary; a failure returns the unit to None.
        Failed = 2,
        /// An ad is loaded and can be shown.
        Ready = 3,
    };

    /// A caller asked for an interstitial (whether or not one could be shown).
    static inline engine::Event<> OnTryShowInterstitial;
    /// The SDK reported an interstitial as shown.
    static inline engine::Event<> OnShowInterstitial;
    /// A caller asked for a rewarded video (whether or not one could be shown).
    static inline engine::Event<> OnTryShowRewarded;
    /// The SDK reported a rewarded video as shown.
    static inline engine::Event<> OnShowRewarded;

    /// Shows the unit's interstitial when one is loaded; otherwise requests one (unless a request
    /// is under way) and shows nothing. Raises OnTryShowInterstitial in every case.
    void ShowInterstitial(const std::string& unitId);
    /// Shows the unit's rewarded video when one is loaded: `onComplete` then gets true once the
    /// video is closed after granting its reward, false when closed without. When no video is
    /// loaded, `onComplete` is dropped unused and a video is requested (unless a request is under
    /// way). Raises OnTryShowRewarded in every case.
    void ShowRewarded(const std::string& unitId, std::function<void(bool)> onComplete);

    /// The unit's status; None for a unit not seen yet.
    [[nodiscard]] AdsUnitStatus UnitStatus(std::string_view unitId) const;

protected:
    /// Follows the callbacks of the scene's sdk::AdsSdk until disabled; callbacks that arrive
    /// while disabled are lost. In a scene without the SDK (a tool, a test) no ad is ever shown.
    void OnEnable() override;
    void OnDisable() override;

private:
    struct AdsUnitInfo {
        std::string _unitId;
        AdsUnitStatus _status = AdsUnitStatus::None;
    };

    /// The unit's entry; a unit not seen before gets a fresh one in None.
    AdsUnitInfo& GetAdUnit(const std::string& unitId);

    /// Asks the SDK to load an ad for the unit; the caller sets the unit's status.
    void RequestInterstitial(const std::string& unitId) const;
    void RequestRewardedVideo(const std::string& unitId) const;

    void AdsSdk_OnSdkInitialized(const std::string& adUnitId);
    void AdsSdk_OnInterstitialLoaded(const std::string& adUnitId);
    void AdsSdk_OnInterstitialShown(const std::string& adUnitId);
    void AdsSdk_OnInterstitialFailed(const std::string& adUnitId, std::string_view errorCode);
    void AdsSdk_OnInterstitialExpired(const std::string& adUnitId);
    void AdsSdk_OnRewardedVideoLoaded(const std::string& adUnitId);
    void AdsSdk_OnRewardedVideoShown(const std::string& adUnitId);
    void AdsSdk_OnRewardedVideoFailed(const std::string& adUnitId, std::string_view errorCode);
    void AdsSdk_OnRewardedVideoExpired(const std::string& adUnitId);
    void AdsSdk_OnRewardedVideoClosed(const std::string& adUnitId);
    void AdsSdk_OnRewardedVideoReceivedReward(const std::string& adUnitId, const std::string& label, int amount);

    std::shared_ptr<const UnitIds> _unitIds;

    std::vector<AdsUnitInfo> _adsUnits;
    std::function<void(bool)> _onRewardedShown;
    bool _shouldRecieveReward = false;
    /// The SDK followed while enabled.
    sdk::AdsSdk* _adsSdk = nullptr;
};

}  // namespace Advertising
