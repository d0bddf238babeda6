#pragma once
// The upgrades registry: creates one upgrade per settings asset when the game starts and keeps
// them for the whole run.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/SingletonComponent.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/PlayerUpgradeType.h"

class PlayerUpgradeSettings;

class PlayerCarUpgradesController : public engine::SingletonComponent<PlayerCarUpgradesController> {
    template <class, class> friend struct engine::Authoring;

public:
    /// Creates the upgrade class named by each asset's TypeName, in list order, at its stored
    /// level. Runs once per run; later calls do nothing. An asset naming no upgrade class is a
    /// content error: logged and skipped.
    void Initialize();

    /// The upgrades in the order of the settings list.
    [[nodiscard]] const std::vector<std::unique_ptr<IPlayerUpgrade>>& Upgrades() const { return _upgrades; }

    /// The first upgrade of `type` as `TUpgrade` (e.g. PlayerCarUpgradeSpeed), or null when the
    /// registry has none of that type and class.
    template <class TUpgrade>
    [[nodiscard]] TUpgrade* FindUpgrade(PlayerUpgradeType type) const {
        for (const auto& upgrade : _upgrades) {
            if (upgrade->UpgradeType() == type) return dynamic_cast<TUpgrade*>(upgrade.get());
        }
        return nullptr;
    }

private:
    /// A new upgrade of the class called `typeName`, or null when there is no such class.
    [[nodiscard]] static std::unique_ptr<IPlayerUpgrade> CreateUpgrade(const std::string& typeName);

    std::vector<std::shared_ptr<const PlayerUpgradeSettings>> _upgradesSettings;
    std::vector<std::unique_ptr<IPlayerUpgrade>> _upgrades;
    bool _isInitialized = false;
};
