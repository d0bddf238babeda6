/*
 * Turns the active canvases of a scene into a ScreenView and picks the upgrade worth buying from
 * one. Read resets the view, then walks down from each active root canvas, and ReadObject matches
 * each object's name against the known labels and buttons, setting flags and reading texts.
 * CheapestAffordableUpgrade works on a filled view alone, so it has to run after Read in the same
 * frame.
 */
#include "app/autoplay/ScreenReader.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "app/autoplay/ButtonNames.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdScreen.h"

namespace app::autoplay {
namespace {

constexpr std::string_view kMoneyLabel = "MoneyValue";
constexpr std::string_view kUpgradeButtonSuffix = "UpgradeButton";
constexpr std::string_view kPriceLabel = "Price";
constexpr std::string_view kAdCountdownLabel = "AdCountdown";
constexpr std::string_view kTutorialImage = "TutorialImage";
constexpr std::string_view kTutorialMessage = "Message";
constexpr std::string_view kTutorialFinger = "Finger";

// The whole text has to be one integer: "120" gives 120, while "1,200", "120 " and an empty text
// give none, because parsing must end exactly at the end of the text.
std::optional<int> ShownNumber(const engine::GameObject* object) {
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!text) return std::nullopt;
    const std::string& shown = text->GetText();
    int value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc{} || end != shown.data() + shown.size()) return std::nullopt;
    return value;
}

void ShownText(const engine::GameObject* object, std::string& out) {
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    out.assign(text ? text->GetText() : std::string_view{});
}

}  // namespace

// Without a readable money label nothing counts as affordable. The result points into
// view.upgrades, so it is valid only until the next Read clears that list.
const UpgradeOffer* CheapestAffordableUpgrade(const ScreenView& view) {
    if (!view.money) return nullptr;
    const UpgradeOffer* cheapest = nullptr;
    for (const UpgradeOffer& offer : view.upgrades) {
        if (!offer.price || *offer.price > *view.money) continue;
        // The strict comparison keeps the earlier offer on a tie: with money 100 and prices 120,
        // 50, 50 the second offer wins.
        if (!cheapest || *offer.price < *cheapest->price) cheapest = &offer;
    }
    return cheapest;
}

void ScreenReader::Read(const engine::Scene& scene, ScreenView& view) {
    // ReadObject only ever sets flags, so each one must be cleared here or a button from an
    // earlier frame would still seem shown.
    view.tapToStart = view.claim = view.videoClaim = view.ad = view.adCloseButton = false;
    view.tutorialPrompt = view.tutorialFinger = false;
    view.money.reset();
    view.upgrades.clear();
    view.adCountdown.clear();
    view.tutorialMessage.clear();
    _roots.clear();
    scene.GetRootObjects(_roots);
    for (const engine::GameObject* root : _roots) {
        if (root->GetComponent<engine::Canvas>() && root->ActiveInHierarchy()) ReadObject(*root, view);
    }
}

void ScreenReader::ReadObject(const engine::GameObject& object, ScreenView& view) {
    const std::string_view name = object.Name();
    if (name == kTapToStartButton) {
        view.tapToStart = true;
    } else if (name == kMoneyLabel) {
        view.money = ShownNumber(&object);
    } else if (name.ends_with(kUpgradeButtonSuffix)) {
        view.upgrades.push_back({name, ShownNumber(object.FindChild(kPriceLabel))});
    } else if (name == kClaimButton) {
        view.claim = true;
    } else if (name == kVideoClaimButton) {
        view.videoClaim = true;
    } else if (name == kAdCountdownLabel) {
        view.ad = true;
        ShownText(&object, view.adCountdown);
    } else if (name == sdk::AdScreen::kCloseButtonName) {
        view.adCloseButton = true;
    } else if (name == kTutorialImage) {
        view.tutorialPrompt = true;
        ShownText(object.FindChild(kTutorialMessage), view.tutorialMessage);
    } else if (name == kTutorialFinger) {
        view.tutorialFinger = true;
    }
    // The walk goes on below matched objects too, since a button or image may hold further named
    // ones. ActiveSelf is enough here: each parent on the way down was already found active.
    for (const engine::Transform* child : object.GetTransform().Children()) {
        const engine::GameObject& childObject = child->GetGameObject();
        if (childObject.ActiveSelf()) ReadObject(childObject, view);
    }
}

}  // namespace app::autoplay
