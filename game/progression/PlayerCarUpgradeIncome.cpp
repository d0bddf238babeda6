/*
 * Adds the income coefficient to the common upgrade, looked up at the current level.
 */
#include "game/progression/PlayerCarUpgradeIncome.h"

#include "game/progression/PlayerUpgradeSettingsIncome.h"

void PlayerCarUpgradeIncome::Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) {
    _incomeSettings = SettingsAs<PlayerUpgradeSettingsIncome>(settings, "PlayerCarUpgradeIncome");
    PlayerCarUpgrade::Initialize(std::move(settings), prefs);
}

// A table of another kind leaves the typed pointer null, which gives a neutral multiplier of 1.
double PlayerCarUpgradeIncome::IncomeCoeff() const {
    return _incomeSettings ? _incomeSettings->GetIncomeCoeff(Level()) : 1.0;
}
