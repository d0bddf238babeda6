/*
 * Hands each listed button the registry upgrade of its own type, after which the button does its
 * own showing and selling. This repeats on every enable because a button stops following its
 * upgrade when it is disabled.
 */
#include "game/progression/GUIUpgradesController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/progression/GUIUpgradeButton.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/PlayerCarUpgradesController.h"

void GUIUpgradesController::OnEnable() {
    const auto& upgrades = PlayerCarUpgradesController::Instance().Upgrades();
    for (const engine::Ref<GUIUpgradeButton>& button : _guiUpgrades) {
        if (!button) continue;
        const auto upgrade = std::find_if(upgrades.begin(), upgrades.end(), [&button](const auto& candidate) {
            return candidate->UpgradeType() == button->UpgradeType();
        });
        if (upgrade == upgrades.end()) {
            engine::Log::Error("GUIUpgradesController: the button \"" + button->Name() + "\" sells " +
                               std::string(PlayerUpgradeTypeName(button->UpgradeType())) +
                               ", which the upgrades registry does not hold; it stays blank. Give the button a type "
                               "the registry has a table for, and initialise the registry before the panel is shown.");
            continue;
        }
        // The iterator points at a unique_ptr, hence the double dereference; the registry keeps
        // ownership and the button only refers to the upgrade.
        button->Initialize(**upgrade);
    }
}
