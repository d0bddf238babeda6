#include "game/progression/GUIUpgradeButton.h"

#include <string>
#include <string_view>

#include "engine/media/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/SaturatingInt.h"
#include "game/flow/GameEvents.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/SoftCurrency.h"

namespace {

constexpr std::string_view kMaxText = "MAX";
constexpr std::string_view kNormalTrigger = "Normal";
constexpr std::string_view kDisabledTrigger = "Disabled";

}  // namespace

void GUIUpgradeButton::Initialize(IPlayerUpgrade& playerUpgrade) {
    Release();
    _playerUpgrade = &playerUpgrade;
    _playerUpgrade->OnUpgraded.Subscribe<&GUIUpgradeButton::PlayerUpgrade_OnUpgraded>(this);
    GameEvents::OnSoftCurrencyChanged.Subscribe<&GUIUpgradeButton::GameEvents_OnSoftCurrencyChanged>(this);
    Refresh();
}

void GUIUpgradeButton::OnClickedHandler() {
    if (!_playerUpgrade) return;
    auto& prefs = GetScene().GetService<engine::Prefs>();
    const int balance = SoftCurrency::Balance(prefs);
    // The price is charged as shown, truncated: a price below 1 shows 0 and, like 0, buys nothing.
    const int price = TruncateToInt(_playerUpgrade->Price());
    if (price <= 0 || balance < price) return;

    if (_animator) _animator->SetTrigger("Selected");
    // The level and its price are stored as one: a kill in between must not give either away.
    engine::Prefs::Transaction purchase(prefs);
    // Refreshes this button through OnUpgraded while the store still holds the old balance.
    _playerUpgrade->Upgrade();
    SoftCurrency::SetBalance(prefs, balance - price);
    purchase.Commit();
}

void GUIUpgradeButton::OnEnable() {
    if (_button) _button->OnClick.Subscribe<&GUIUpgradeButton::OnClickedHandler>(this);
}

void GUIUpgradeButton::OnDisable() {
    if (_button) _button->OnClick.Unsubscribe<&GUIUpgradeButton::OnClickedHandler>(this);
    Release();
}

void GUIUpgradeButton::OnDestroy() {
    // A button initialised while inactive is never disabled.
    Release();
}

void GUIUpgradeButton::Refresh() {
    const int balance = SoftCurrency::Balance(GetScene().GetService<engine::Prefs>());
    const int price = TruncateToInt(_playerUpgrade->Price());
    // The registry prices the top level at −1.
    const bool isMaxLevel = price < 0;
    if (_animator) {
        const bool isDisabled = isMaxLevel || balance < price;
        // Several refreshes can fall into one frame (level-up, then the new balance): the animator
        // takes every trigger still set at its next update, so only the last refresh's may stay.
        _animator->ResetTrigger(isDisabled ? kNormalTrigger : kDisabledTrigger);
        _animator->SetTrigger(isDisabled ? kDisabledTrigger : kNormalTrigger);
    }
    if (_price) _price->SetText(isMaxLevel ? std::string(kMaxText) : std::to_string(price));
    if (_level) {
        _level->SetText("LVL " + (isMaxLevel ? std::string(kMaxText) : std::to_string(_playerUpgrade->Level())));
    }
}

void GUIUpgradeButton::Release() {
    if (_playerUpgrade) _playerUpgrade->OnUpgraded.Unsubscribe<&GUIUpgradeButton::PlayerUpgrade_OnUpgraded>(this);
    GameEvents::OnSoftCurrencyChanged.Unsubscribe<&GUIUpgradeButton::GameEvents_OnSoftCurrencyChanged>(this);
}

void GUIUpgradeButton::PlayerUpgrade_OnUpgraded(IPlayerUpgrade* /*upgrade*/) { Refresh(); }

void GUIUpgradeButton::GameEvents_OnSoftCurrencyChanged(int /*value*/) {
    // The balance is read from the store, like every refresh.
    Refresh();
}
