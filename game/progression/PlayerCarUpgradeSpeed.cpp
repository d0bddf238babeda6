/*
 * Adds the speed coefficient to the common upgrade, looked up on each call, so a level-up shows in
 * the next reading.
 */
#include "game/progression/PlayerCarUpgradeSpeed.h"

#include "game/progression/PlayerUpgradeSettingsSpeed.h"

void PlayerCarUpgradeSpeed::Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) {
    _speedSettings = SettingsAs<PlayerUpgradeSettingsSpeed>(settings, "PlayerCarUpgradeSpeed");
    // Runs even after a table mismatch, so level and price keep working.
    PlayerCarUpgrade::Initialize(std::move(settings), prefs);
}

float PlayerCarUpgradeSpeed::SpeedCoeff() const {
    return _speedSettings ? _speedSettings->GetSpeedCoeff(Level()) : 1.0f;
}
