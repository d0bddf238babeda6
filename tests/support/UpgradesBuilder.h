#pragma once
// Upgrade tables and the upgrades registry for game tests.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/PlayerUpgradeSettingsAcceleration.h"
#include "game/progression/PlayerUpgradeSettingsIncome.h"
#include "game/progression/PlayerUpgradeSettingsSpeed.h"
#include "support/SharedAuthoring.h"

namespace testing_support {

/// One table row: the price of reaching its level and the coefficient in force at it.
struct UpgradeRow {
    double price = 0.0;
    double coeff = 1.0;
};

using UpgradeTables = std::vector<std::shared_ptr<const PlayerUpgradeSettings>>;

}  // namespace testing_support

template <>
struct engine::Authoring<PlayerUpgradeSettings, testing_support::SharedBuilderTag> {
    /// A table of class `TSettings` for `type`, naming the upgrade class `typeName`, row 0 being level 1.
    template <class TSettings>
    static std::shared_ptr<const PlayerUpgradeSettings> Make(PlayerUpgradeType type, std::string typeName,
                                                             const std::vector<testing_support::UpgradeRow>& rows) {
        auto settings = std::make_shared<TSettings>();
        PlayerUpgradeSettings& named = *settings;
        named._upgradeType = type;
        named._typeName = std::move(typeName);
        for (const testing_support::UpgradeRow& row : rows) AddRow(*settings, row);
        return settings;
    }

private:
    static void AddRow(PlayerUpgradeSettingsSpeed& settings, const testing_support::UpgradeRow& row) {
        SpeedUpgradeInfo& info = settings._speedUpgradeInfos.emplace_back();
        info._price = row.price;
        info._speedCoeff = static_cast<float>(row.coeff);
    }
    static void AddRow(PlayerUpgradeSettingsAcceleration& settings, const testing_support::UpgradeRow& row) {
        AccelerationUpgradeInfo& info = settings._accelerationUpgradeInfos.emplace_back();
        info._price = row.price;
        info._accelerationCoeff = static_cast<float>(row.coeff);
    }
    static void AddRow(PlayerUpgradeSettingsIncome& settings, const testing_support::UpgradeRow& row) {
        IncomeUpgradeInfo& info = settings._incomeUpgradeInfos.emplace_back();
        info._price = row.price;
        info._incomeCoeff = row.coeff;
    }
};

template <>
struct engine::Authoring<PlayerCarUpgradesController, testing_support::SharedBuilderTag> {
    static void Tables(PlayerCarUpgradesController& registry, testing_support::UpgradeTables tables) {
        registry._upgradesSettings = std::move(tables);
    }
};

namespace testing_support {

// The speed, acceleration and income tables of `rows`, row 0 being level 1; `typeName` names the
// upgrade class the registry makes for the table (the shipped one by default).
inline std::shared_ptr<const PlayerUpgradeSettings> SpeedUpgradeTable(const std::vector<UpgradeRow>& rows,
                                                                      std::string typeName = "PlayerCarUpgradeSpeed") {
    return SharedAuthoring<PlayerUpgradeSettings>::Make<PlayerUpgradeSettingsSpeed>(PlayerUpgradeType::Speed,
                                                                                    std::move(typeName), rows);
}
inline std::shared_ptr<const PlayerUpgradeSettings> AccelerationUpgradeTable(
    const std::vector<UpgradeRow>& rows, std::string typeName = "PlayerCarUpgradeAcceleration") {
    return SharedAuthoring<PlayerUpgradeSettings>::Make<PlayerUpgradeSettingsAcceleration>(
        PlayerUpgradeType::Acceleration, std::move(typeName), rows);
}
inline std::shared_ptr<const PlayerUpgradeSettings> IncomeUpgradeTable(
    const std::vector<UpgradeRow>& rows, std::string typeName = "PlayerCarUpgradeIncome") {
    return SharedAuthoring<PlayerUpgradeSettings>::Make<PlayerUpgradeSettingsIncome>(PlayerUpgradeType::Income,
                                                                                     std::move(typeName), rows);
}

/// Rows at these prices, each with the neutral coefficient.
inline std::vector<UpgradeRow> PricedRows(const std::vector<double>& prices) {
    std::vector<UpgradeRow> rows;
    for (double price : prices) rows.push_back({.price = price});
    return rows;
}

/// The upgrades registry on a new object "Upgrades" (under `parent`, if any) holding `tables`, in
/// this order. Not initialised: the caller does that, or leaves it to the game as a scene would.
inline PlayerCarUpgradesController& AddUpgradesRegistry(engine::Scene& scene, UpgradeTables tables,
                                                        engine::Transform* parent = nullptr) {
    auto& registry = scene.CreateObject("Upgrades", parent).AddComponent<PlayerCarUpgradesController>();
    SharedAuthoring<PlayerCarUpgradesController>::Tables(registry, std::move(tables));
    return registry;
}

}  // namespace testing_support
