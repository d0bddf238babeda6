#include "game/progression/ResultScreen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/common/SaturatingInt.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/PlayerCarUpgradeIncome.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/SoftCurrency.h"
#include "game/progression/UnclaimedResult.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/UnitIds.h"

namespace {

/// Speed readouts show units per second × 2.24.
constexpr float kSpeedReadoutScale = 2.24f;
constexpr int kAdsRewardMultiplier = 3;

/// `numerator` / `denominator`, or 0 when the denominator is not positive: a drive with no
/// driving time or no top speed has no meaningful rating and gets the lowest tier.
float RatioOrZero(float numerator, float denominator) { return denominator > 0.0f ? numerator / denominator : 0.0f; }

double IncomeCoeff() {
    const auto* income =
        PlayerCarUpgradesController::Instance().FindUpgrade<PlayerCarUpgradeIncome>(PlayerUpgradeType::Income);
    if (income) return income->IncomeCoeff();
    engine::Log::Error(
        "ResultScreen: the upgrades registry holds no PlayerCarUpgradeIncome of type Income, so the reward is paid "
        "unscaled; add an Income table with type name PlayerCarUpgradeIncome to the registry.");
    return 1.0;
}

void SetLabel(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void ResultScreen::Show(const IData* data) {
    GUIScreen::Show(data);
    if (_animator) _animator->SetTrigger("Idle");
    _isClaimed = false;
    const auto* resultInfo = dynamic_cast<const ::ResultInfo*>(data);
    _resultInfo = resultInfo ? *resultInfo : ::ResultInfo{};
    if (resultInfo) UnclaimedResult::Store(GetScene().GetService<engine::Prefs>(), _resultInfo);
    _incomeCoeff = IncomeCoeff();

    const float averageSpeed = RatioOrZero(_resultInfo.LevelDistance(), _resultInfo.MoveTime());
    const float speedFactor = RatioOrZero(averageSpeed, _resultInfo.MaxCarSpeed());
    engine::Log::Info("ResultScreen: speed factor " + std::to_string(speedFactor));
    SetLabel(_averageSpeedLabel, TruncateToInt(averageSpeed * kSpeedReadoutScale));

    _scoreIndex = CountTiersReached(speedFactor);
    // Below every threshold the first tier is paid; an empty table pays nothing.
    const int lastTier = static_cast<int>(_scoreInfos.size()) - 1;
    _scoreInfo = ScoreInfo{};
    if (lastTier >= 0) _scoreInfo = _scoreInfos[static_cast<std::size_t>(std::clamp(_scoreIndex, 0, lastTier))];
    _currentReward = TruncateToInt(_incomeCoeff * static_cast<double>(_scoreInfo.Reward()));

    SetLabel(_rewardLabel, _currentReward);
    SetLabel(_adsRewardLabel, SaturateToInt(static_cast<std::int64_t>(_currentReward) * kAdsRewardMultiplier));

    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = StartRoutine(ShowCoroutine());
}

void ResultScreen::OnClaimButtonClickedHandler() {
    if (_isClaimed) return;
    _isClaimed = true;
    PayReward(_currentReward);

    // The finish sequence has advanced the index already: this is the level that comes next.
    const int levelIndex = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::LEVEL_INDEX, 0);
    const std::optional<int> threshold =
        _levelToShowInterstitial ? _levelToShowInterstitial->Value() : std::optional<int>{};
    if (threshold.has_value() && levelIndex > *threshold) {
        if (_unitIds) {
            Advertising::AdvertisingManager::Instance().ShowInterstitial(_unitIds->INTERSTITIAL_UNIT_ID());
        } else {
            engine::Log::Error("ResultScreen: no ad unit ids, so no interstitial was requested; author the screen's "
                               "UnitIds.");
        }
    }
    GameEvents::OnLevelRestarted.Raise();
}

void ResultScreen::OnAdsClaimButtonClicked() {
    if (_isClaimed) return;
    if (!_unitIds) {
        engine::Log::Error("ResultScreen: no ad unit ids, so no rewarded video was requested; author the screen's "
                           "UnitIds.");
        return;
    }
    // The video may close after this screen is gone.
    Advertising::AdvertisingManager::Instance().ShowRewarded(
        _unitIds->REWARDED_UNIT_ID(), [screen = engine::Ref<ResultScreen>(this)](bool rewardGranted) {
            if (screen) screen->OnRewardedVideoClosed(rewardGranted);
        });
}

void ResultScreen::OnRewardedVideoClosed(bool rewardGranted) {
    // A video that was still playing when the reward was claimed normally must not pay again.
    if (!rewardGranted || _isClaimed) return;
    _isClaimed = true;
    PayReward(static_cast<std::int64_t>(_currentReward) * kAdsRewardMultiplier);
    GameEvents::OnLevelRestarted.Raise();
}

int ResultScreen::CountTiersReached(float speedFactor) const {
    // Every tier is tested: the count does not stop at the first threshold that is not met.
    const auto reached = std::count_if(_scoreInfos.begin(), _scoreInfos.end(),
                                       [speedFactor](const ScoreInfo& tier) { return speedFactor >= tier.Factor(); });
    return static_cast<int>(reached) - 1;
}

void ResultScreen::PayReward(std::int64_t amount) {
    auto& prefs = GetScene().GetService<engine::Prefs>();
    engine::Prefs::Transaction claim(prefs);
    SoftCurrency::SetBalance(prefs, SaturateToInt(SoftCurrency::Balance(prefs) + amount));
    UnclaimedResult::Clear(prefs);
    claim.Commit();
}

engine::Routine ResultScreen::ShowCoroutine() {
    co_await engine::WaitSeconds{_delayBeforeShow};
    if (!_animator) co_return;
    _animator->SetInteger("Count", _scoreIndex);
    _animator->SetTrigger("Fill");
}
