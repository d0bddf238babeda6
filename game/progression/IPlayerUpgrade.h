#pragma once
// One permanent upgrade of the player car: its level, the price of the next level, and the
// level-up.

#include <memory>

#include "engine/core/Event.h"
#include "game/progression/PlayerUpgradeType.h"

namespace engine {
class Prefs;
}

class PlayerUpgradeSettings;

class IPlayerUpgrade {
public:
    virtual ~IPlayerUpgrade() = default;

    /// Raised after each level-up, with this upgrade, before GameEvents.OnUpgradeDone.
    engine::Event<IPlayerUpgrade*> OnUpgraded;

    /// Current level, 1-based.
    [[nodiscard]] virtual int Level() const = 0;
    /// Price of the next level; −1 at the maximum level.
    [[nodiscard]] virtual double Price() const = 0;
    [[nodiscard]] virtual PlayerUpgradeType UpgradeType() const = 0;
    [[nodiscard]] virtual const PlayerUpgradeSettings& UpgradeSettings() const = 0;

    /// Binds the settings and loads the stored level from `prefs`, which must outlive the upgrade.
    virtual void Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) = 0;
    /// Raises the level by one, stores it and announces it. Checks neither the maximum nor the
    /// balance: the buyer does.
    virtual void Upgrade() = 0;

protected:
    IPlayerUpgrade() = default;
};
