#pragma once
// The income upgrade's table: per level, its price and the coefficient on the level reward.

#include <vector>

#include "engine/scene/Authoring.h"
#include "game/progression/PlayerUpgradeSettings.h"

class IncomeUpgradeInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// Soft currency it costs to reach this row's level.
    [[nodiscard]] double Price() const { return _price; }
    [[nodiscard]] double IncomeCoeff() const { return _incomeCoeff; }

private:
    double _price = 0.0;
    double _incomeCoeff = 1.0;
};

class PlayerUpgradeSettingsIncome final : public PlayerUpgradeSettings {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] double GetPrice(int level) const override { return PriceInTable(_incomeUpgradeInfos, level); }
    [[nodiscard]] int MaxLevel() const override { return static_cast<int>(_incomeUpgradeInfos.size()); }
    /// The coefficient in force at `level` (clamped to 1..MaxLevel).
    [[nodiscard]] double GetIncomeCoeff(int level) const { return RowForLevel(_incomeUpgradeInfos, level).IncomeCoeff(); }

private:
    std::vector<IncomeUpgradeInfo> _incomeUpgradeInfos;
};
