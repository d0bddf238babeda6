/*
 * Builds the run's upgrades from the authored tables: each table's type name is looked up in a
 * fixed list of classes, and the new object is bound to its table and stored level before it joins
 * the registry. Initialize must run before Upgrades or FindUpgrade can return anything.
 */
#include "game/progression/PlayerCarUpgradesController.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/progression/PlayerCarUpgradeAcceleration.h"
#include "game/progression/PlayerCarUpgradeIncome.h"
#include "game/progression/PlayerCarUpgradeSpeed.h"
#include "game/progression/PlayerUpgradeSettings.h"

namespace {

// Pairs a class name, as written in the tables, with the function that makes an object of that
// class.
struct UpgradeClass {
    std::string_view name;
    std::unique_ptr<IPlayerUpgrade> (*create)();
};

template <class TUpgrade>
std::unique_ptr<IPlayerUpgrade> Create() {
    return std::make_unique<TUpgrade>();
}

// A new upgrade class needs an entry here, or tables naming it are skipped.
constexpr std::array kUpgradeClasses{
    UpgradeClass{"PlayerCarUpgradeSpeed", &Create<PlayerCarUpgradeSpeed>},
    UpgradeClass{"PlayerCarUpgradeAcceleration", &Create<PlayerCarUpgradeAcceleration>},
    UpgradeClass{"PlayerCarUpgradeIncome", &Create<PlayerCarUpgradeIncome>},
};

}  // namespace

void PlayerCarUpgradesController::Initialize() {
    if (_isInitialized) return;
    // Without this flag a second call would append another set of upgrades, each with its own copy
    // of the level.
    _isInitialized = true;
    auto& prefs = GetScene().GetService<engine::Prefs>();
    for (const auto& settings : _upgradesSettings) {
        std::unique_ptr<IPlayerUpgrade> upgrade = CreateUpgrade(settings->TypeName());
        if (!upgrade) {
            engine::Log::Error("The upgrades registry has an upgrade table with type name \"" + settings->TypeName() +
                               "\", which names no upgrade class; the table is skipped. Use PlayerCarUpgradeSpeed, "
                               "PlayerCarUpgradeAcceleration or PlayerCarUpgradeIncome.");
            continue;
        }
        // Initialising sets the upgrade's type, which FindUpgrade and the upgrade panel match on.
        upgrade->Initialize(settings, prefs);
        _upgrades.push_back(std::move(upgrade));
    }
}

std::unique_ptr<IPlayerUpgrade> PlayerCarUpgradesController::CreateUpgrade(const std::string& typeName) {
    for (const UpgradeClass& upgradeClass : kUpgradeClasses) {
        // The match is exact, including case.
        if (upgradeClass.name == typeName) return upgradeClass.create();
    }
    return nullptr;
}
