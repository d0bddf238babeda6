/*
 * Keeps one upgrade's level in step between memory and the persistent store and prices the next
 * level from the bound table. Initialize must come first, since pricing and levelling up go
 * through the pointers it sets.
 */
#include "game/progression/PlayerCarUpgrade.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/flow/GameEvents.h"
#include "game/progression/PlayerUpgradeSettings.h"

// The current level doubles as the index of the next row: with three rows, level 1 gets row 1 (the
// price of level 2) and level 3 gets −1.
double PlayerCarUpgrade::Price() const { return _settings->GetPrice(_currentLevel); }

void PlayerCarUpgrade::Initialize(std::shared_ptr<const PlayerUpgradeSettings> settings, engine::Prefs& prefs) {
    _settings = std::move(settings);
    // The type is part of the store key, so it must be set before the level is read below.
    _upgradeType = _settings->UpgradeType();
    _prefs = &prefs;
    // A table shortened by a later version, or a hand-edited store, must not leave the level
    // pointing past the table.
    _currentLevel = std::clamp(GetUpgradeLevel(), 1, std::max(1, _settings->MaxLevel()));
}

void PlayerCarUpgrade::Upgrade() {
    // Level and store change before the events are raised, so listeners already see the new level
    // and price.
    ++_currentLevel;
    SetUpgradeLevel(_currentLevel);
    OnUpgraded.Raise(this);
    GameEvents::OnUpgradeDone.Raise(this);
}

std::string PlayerCarUpgrade::UpgradeLevelKey(PlayerUpgradeType type) {
    return std::string(PlayerUpgradeTypeName(type)) + "_upgrade";
}

void PlayerCarUpgrade::SetUpgradeLevel(int level) { _prefs->SetInt(UpgradeLevelKey(_upgradeType), level); }

int PlayerCarUpgrade::GetUpgradeLevel() const { return _prefs->GetInt(UpgradeLevelKey(_upgradeType), 1); }

void PlayerCarUpgrade::ReportMismatchedSettings(const PlayerUpgradeSettings& settings, std::string_view upgradeClass) {
    engine::Log::Error(std::string(upgradeClass) + " was given the upgrade table of type " +
                       std::string(PlayerUpgradeTypeName(settings.UpgradeType())) + " (type name \"" +
                       settings.TypeName() +
                       "\"); its coefficient stays 1. Give each upgrade table the type name of its own class.");
}
