#pragma once
// One upgrade for sale: shows its level and the price of the next one, looks Normal when the
// balance covers that price and Disabled when it does not or the top level is reached, and buys
// the next level when pressed.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/progression/PlayerUpgradeType.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

class IPlayerUpgrade;

class GUIUpgradeButton : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// Which upgrade this button sells.
    [[nodiscard]] PlayerUpgradeType UpgradeType() const { return _upgradeType; }

    /// Shows and sells `playerUpgrade` (owned by the upgrades registry, which lives for the run)
    /// and follows its level-ups and the balance until disabled. A second call replaces the first.
    void Initialize(IPlayerUpgrade& playerUpgrade);
    /// The press: buys the next level when the balance covers its price (a price of 0 buys nothing).
    void OnClickedHandler();

protected:
    /// Follows the presses of `_button`.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Shows level, price and the Normal or Disabled state against the stored balance.
    void Refresh();
    /// Stops following the upgrade and the balance.
    void Release();

    void PlayerUpgrade_OnUpgraded(IPlayerUpgrade* upgrade);
    void GameEvents_OnSoftCurrencyChanged(int value);

    engine::Ref<engine::Animator> _animator;
    PlayerUpgradeType _upgradeType = PlayerUpgradeType::None;
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Button> _button;
    IPlayerUpgrade* _playerUpgrade = nullptr;
};
