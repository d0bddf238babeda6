#pragma once
// The three screens of the interface as content lays them out (screens/main.json, game.json,
// result.json): each an object tree, plus the names of the objects the screen's fields and its
// panels, readouts and buttons refer to.

#include <memory>
#include <string>
#include <vector>

#include "authoring/objects/ObjectDescription.h"
#include "engine/media/AnimatorController.h"
#include "game/progression/PlayerUpgradeType.h"
#include "game/progression/ResultScreen.h"

class RemoteConfigInt;

namespace authoring {

class ContentFiles;
class RemoteConfigSet;

/// One upgrade for sale: the button object (which carries its animator) and its two labels.
struct UpgradeButtonDescription {
    PlayerUpgradeType upgradeType = PlayerUpgradeType::None;
    std::string button;
    std::string levelLabel;
    std::string priceLabel;
    std::shared_ptr<const engine::AnimatorController> animator;
};

/// Object names below a screen's root, as GameObject::FindChild takes them.
struct MainScreenDescription {
    ObjectDescription screen;
    std::string levelLabel;
    std::string tapToStartButton;
    std::string moneyLabel;
    /// The object that pairs the buttons with the upgrades.
    std::string upgradesPanel;
    std::vector<UpgradeButtonDescription> upgradeButtons;
};

struct ProgressBarDescription {
    std::string object;
    std::string minPosition;
    std::string maxPosition;
    std::string marker;
};

struct AnnouncerDescription {
    std::string object;  ///< carries the animator
    std::string label;
    std::shared_ptr<const engine::AnimatorController> animator;
};

struct GameScreenDescription {
    ObjectDescription screen;
    std::string image;
    std::string fingerTutorial;
    std::string generalTutorial;
    std::string tutorialMessage;
    std::string restartButton;
    ProgressBarDescription progressBar;
    AnnouncerDescription announcer;
    std::string speedLabel;
};

struct ResultScreenDescription {
    ObjectDescription screen;
    std::shared_ptr<const engine::AnimatorController> animator;  ///< on the screen's root
    std::vector<ResultScreen::ScoreInfo> scoreInfos;
    float delayBeforeShow = 0.0f;
    float fillDuration = 0.0f;
    std::string rewardLabel;
    std::string adsRewardLabel;
    std::string averageSpeedLabel;
    std::shared_ptr<const RemoteConfigInt> levelToShowInterstitial;
    std::string claimButton;
    std::string adsClaimButton;
};

struct ScreensDescription {
    MainScreenDescription main;
    GameScreenDescription game;
    ResultScreenDescription result;
};

/// Reads and checks the three screen files; `configs` resolves the remote values they use.
[[nodiscard]] ScreensDescription ReadScreens(ContentFiles& files, const RemoteConfigSet& configs);

}  // namespace authoring
