#pragma once
// The income upgrade: its coefficient is the multiplier on the result screen's reward.

#include <memory>

#include "game/progression/PlayerCarUpgrade.h"

class PlayerUpgradeSettingsIncome;

class PlayerCarUpgradeIncome final : public PlayerCarUpgrade {
public:
    /// `settings` must be a PlayerUpgradeSettingsIncome.
    void Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) override;

    /// The coefficient in force at the current level.
    [[nodiscard]] double IncomeCoeff() const;

private:
    std::shared_ptr<const PlayerUpgradeSettingsIncome> _incomeSettings;
};
