#pragma once
// The acceleration upgrade: its coefficient is the multiplier on the acceleration applied each frame.

#include <memory>

#include "game/progression/PlayerCarUpgrade.h"

class PlayerUpgradeSettingsAcceleration;

class PlayerCarUpgradeAcceleration final : public PlayerCarUpgrade {
public:
    /// `settings` must be a PlayerUpgradeSettingsAcceleration.
    void Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) override;

    /// The coefficient in force at the current level.
    [[nodiscard]] float AccelerationCoeff() const;

private:
    std::shared_ptr<const PlayerUpgradeSettingsAcceleration> _accelerationSettings;
};
