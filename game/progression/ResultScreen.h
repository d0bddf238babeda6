#pragma once
// The screen after a finish: rates the drive by its average speed against the car's top speed,
// pays the tier's reward (scaled by the income upgrade) on a claim, or three times it after a
// rewarded video, and then restarts.
// The drive stays stored as unclaimed (UnclaimedResult) until a claim pays it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/flow/GUIScreen.h"
#include "game/progression/ResultInfo.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Advertising {
class UnitIds;
}

class RemoteConfigInt;

class ResultScreen : public GUIScreen {
    template <class, class> friend struct engine::Authoring;

public:
    /// One rating tier.
    class ScoreInfo {
        template <class, class> friend struct engine::Authoring;

    public:
        /// Threshold on the speed factor (average speed ÷ top speed), e.g. 0.5.
        [[nodiscard]] float Factor() const { return _factor; }
        /// Base reward in soft currency.
        [[nodiscard]] int Reward() const { return _reward; }

    private:
        float _factor = 0.0f;
        int _reward = 0;
    };

    /// Rates the drive in `data` (a ResultInfo; anything else counts as a drive with no numbers,
    /// which gets the lowest tier), shows the labels and starts the fill after the delay.
    void Show(const IData* data) override;
    /// The numbers of the drive shown last.
    [[nodiscard]] const ::ResultInfo& ResultInfo() const { return _resultInfo; }
    /// The tier the drive shown last reached, counted from 0; −1 when it met no threshold.
    [[nodiscard]] int TierIndex() const { return _scoreIndex; }
    /// The reward a plain claim of the drive shown last pays (the tier's, scaled by the income).
    [[nodiscard]] int Reward() const { return _currentReward; }
    /// Bound to the claim button: pays the reward once, may request an interstitial, restarts.
    void OnClaimButtonClickedHandler();
    /// Bound to the video button: asks for a rewarded video; pays three times the reward only if
    /// the video grants it.
    void OnAdsClaimButtonClicked();

private:
    /// Completion of the rewarded video: `rewardGranted` false leaves the screen waiting.
    void OnRewardedVideoClosed(bool rewardGranted);
    /// Number of tiers whose threshold `speedFactor` meets, minus one.
    [[nodiscard]] int CountTiersReached(float speedFactor) const;
    /// Adds `amount` to the stored balance and raises GameEvents.OnSoftCurrencyChanged; the drive
    /// is no longer unclaimed, in the same commit.
    void PayReward(std::int64_t amount);
    /// Waits the delay, then sets "Count" to the tier index and triggers "Fill".
    engine::Routine ShowCoroutine();

    std::vector<ScoreInfo> _scoreInfos;
    float _delayBeforeShow = 0.0f;
    engine::Ref<engine::Text> _rewardLabel;
    engine::Ref<engine::Text> _adsRewardLabel;
    float _fillDuration = 0.0f;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Text> _averageSpeedLabel;
    std::shared_ptr<const RemoteConfigInt> _levelToShowInterstitial;
    /// The ad units the claims ask for.
    std::shared_ptr<const Advertising::UnitIds> _unitIds;

    bool _isClaimed = false;
    ::ResultInfo _resultInfo;
    ScoreInfo _scoreInfo;
    /// Tiers whose threshold was met, minus one; −1 when none was (not clamped).
    int _scoreIndex = -1;
    double _incomeCoeff = 1.0;
    int _currentReward = 0;
    /// The fill of the current showing; a new showing starts its own.
    engine::RoutineHandle _showRoutine;
};
