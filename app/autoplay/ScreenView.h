#pragma once
// What the autoplay player reads off the interface in one frame: the buttons it could press and
// the labels that tell it what to do (money and prices, the tutorial's prompt, an ad's countdown).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::autoplay {

struct UpgradeOffer {
    /// The button's object name, to click it by; valid while the frame's scene stands.
    std::string_view button;
    /// The price shown on it; none when it shows no number (a fully upgraded one).
    std::optional<int> price;
};

struct ScreenView {
    bool tapToStart = false;
    std::optional<int> money;
    /// In the order they are shown.
    std::vector<UpgradeOffer> upgrades;
    bool claim = false;
    bool videoClaim = false;
    /// A full-screen ad is up; its close button may not be there yet.
    bool ad = false;
    bool adCloseButton = false;
    std::string adCountdown;
    /// The tutorial's image with its message is shown; the finger animation with it.
    bool tutorialPrompt = false;
    std::string tutorialMessage;
    bool tutorialFinger = false;
};

/// The cheapest upgrade shown whose price `view.money` covers (the first of equal ones), or null.
[[nodiscard]] const UpgradeOffer* CheapestAffordableUpgrade(const ScreenView& view);

}  // namespace app::autoplay
