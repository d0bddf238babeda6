#pragma once
// The speed upgrade: its coefficient is the multiplier on every gear's top speed and on the car's top speed.

#include <memory>

#include "game/progression/PlayerCarUpgrade.h"

class PlayerUpgradeSettingsSpeed;

class PlayerCarUpgradeSpeed final : public PlayerCarUpgrade {
public:
    /// `settings` must be a PlayerUpgradeSettingsSpeed.
    void Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) override;

    /// The coefficient in force at the current level.
    [[nodiscard]] float SpeedCoeff() const;

private:
    std::shared_ptr<const PlayerUpgradeSettingsSpeed> _speedSettings;
};
