/*
 * Adds the acceleration coefficient to the common upgrade by keeping a second, typed pointer to
 * the same table.
 */
#include "game/progression/PlayerCarUpgradeAcceleration.h"

#include "game/progression/PlayerUpgradeSettingsAcceleration.h"

void PlayerCarUpgradeAcceleration::Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings,
                                              engine::Prefs& prefs) {
    // The typed pointer is taken first because the move below empties `settings`.
    _accelerationSettings = SettingsAs<PlayerUpgradeSettingsAcceleration>(settings, "PlayerCarUpgradeAcceleration");
    PlayerCarUpgrade::Initialize(std::move(settings), prefs);
}

float PlayerCarUpgradeAcceleration::AccelerationCoeff() const {
    return _accelerationSettings ? _accelerationSettings->GetAcceleration(Level()) : 1.0f;
}
