#pragma once
// How content fills the authored fields of the progression: the three upgrade tables, the
// upgrades registry, the result screen, the upgrade buttons and the currency display.

#include <memory>
#include <vector>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "game/progression/PlayerUpgradeType.h"
#include "game/progression/ResultScreen.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Advertising {
class UnitIds;
}

class GUISoftCurrencyController;
class GUIUpgradeButton;
class GUIUpgradesController;
class PlayerCarUpgradesController;
class PlayerUpgradeSettings;
class RemoteConfigInt;

namespace authoring {

/// The upgrade kinds as content names them.
inline constexpr engine::EnumName<PlayerUpgradeType> kUpgradeTypeNames[] = {
    {"Speed", PlayerUpgradeType::Speed},
    {"Acceleration", PlayerUpgradeType::Acceleration},
    {"Income", PlayerUpgradeType::Income},
};

/// The upgrade table in `node`, of the settings class its "upgradeType" names; null (with the
/// problems recorded) when the type cannot be read.
[[nodiscard]] std::shared_ptr<const PlayerUpgradeSettings> ReadUpgradeSettings(const engine::ContentNode& node);

}  // namespace authoring

template <>
struct engine::Authoring<PlayerCarUpgradesController, authoring::ContentSource> {
    static void Apply(PlayerCarUpgradesController& registry,
                      const std::vector<std::shared_ptr<const PlayerUpgradeSettings>>& upgradesSettings);
};

template <>
struct engine::Authoring<ResultScreen::ScoreInfo, authoring::ContentSource> {
    static void Read(ResultScreen::ScoreInfo& tier, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<ResultScreen, authoring::ContentSource> {
    struct Fields {
        std::vector<ResultScreen::ScoreInfo> scoreInfos;
        float delayBeforeShow = 0.0f;
        engine::Ref<engine::Text> rewardLabel;
        engine::Ref<engine::Text> adsRewardLabel;
        float fillDuration = 0.0f;
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::Text> averageSpeedLabel;
        std::shared_ptr<const RemoteConfigInt> levelToShowInterstitial;
        std::shared_ptr<const Advertising::UnitIds> unitIds;
    };
    static void Apply(ResultScreen& resultScreen, const Fields& fields);
};

template <>
struct engine::Authoring<GUIUpgradeButton, authoring::ContentSource> {
    struct Fields {
        engine::Ref<engine::Animator> animator;
        PlayerUpgradeType upgradeType = PlayerUpgradeType::None;
        engine::Ref<engine::Text> price;
        engine::Ref<engine::Text> level;
        engine::Ref<engine::Button> button;
    };
    static void Apply(GUIUpgradeButton& upgradeButton, const Fields& fields);
};

template <>
struct engine::Authoring<GUIUpgradesController, authoring::ContentSource> {
    static void Apply(GUIUpgradesController& upgradesController,
                      const std::vector<engine::Ref<GUIUpgradeButton>>& buttons);
};

template <>
struct engine::Authoring<GUISoftCurrencyController, authoring::ContentSource> {
    static void Apply(GUISoftCurrencyController& softCurrency, engine::Text& moneyLabel);
};
