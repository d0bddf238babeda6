#pragma once
// Common part of the player car's upgrades: the level kept in the persistent store under
// "{type}_upgrade", the price of the next level from the table, and the level-up.

#include <memory>
#include <string>
#include <string_view>

#include "game/progression/IPlayerUpgrade.h"

class PlayerCarUpgrade : public IPlayerUpgrade {
public:
    [[nodiscard]] int Level() const override { return _currentLevel; }
    [[nodiscard]] double Price() const override;
    [[nodiscard]] PlayerUpgradeType UpgradeType() const override { return _upgradeType; }
    [[nodiscard]] const PlayerUpgradeSettings& UpgradeSettings() const override { return *_settings; }

    /// Takes the type from the settings and the stored level (1 when absent). A stored level
    /// outside 1..MaxLevel (a shortened table, a hand-edited store) is clamped into it.
    void Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) override;
    /// Level + 1, stored at once; then OnUpgraded, then GameEvents.OnUpgradeDone.
    void Upgrade() override;

    /// The persistent key of `type`'s level: "Speed_upgrade", "Acceleration_upgrade", ...
    [[nodiscard]] static std::string UpgradeLevelKey(PlayerUpgradeType type);

protected:
    PlayerCarUpgrade() = default;

    /// Stores `level` under this upgrade's key.
    virtual void SetUpgradeLevel(int level);
    /// The stored level, 1 when absent.
    [[nodiscard]] int GetUpgradeLevel() const;

    /// `settings` as the table class `TSettings`; null, with a logged content error naming
    /// `upgradeClass`, when it is another kind of table.
    template <class TSettings>
    [[nodiscard]] static std::shared_ptr<const TSettings> SettingsAs(
        const std::shared_ptr<const PlayerUpgradeSettings>& settings, std::string_view upgradeClass) {
        auto table = std::dynamic_pointer_cast<const TSettings>(settings);
        if (!table) ReportMismatchedSettings(*settings, upgradeClass);
        return table;
    }

private:
    static void ReportMismatchedSettings(const PlayerUpgradeSettings& settings, std::string_view upgradeClass);

    std::shared_ptr<const PlayerUpgradeSettings> _settings;
    PlayerUpgradeType _upgradeType = PlayerUpgradeType::None;
    int _currentLevel = 0;
    engine::Prefs* _prefs = nullptr;
};
