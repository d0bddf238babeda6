#pragma once
// The speed upgrade's table: per level, its price and the coefficient on every gear's top speed.

#include <vector>

#include "engine/scene/Authoring.h"
#include "game/progression/PlayerUpgradeSettings.h"

class SpeedUpgradeInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// Soft currency it costs to reach this row's level.
    [[nodiscard]] double Price() const { return _price; }
    [[nodiscard]] float SpeedCoeff() const { return _speedCoeff; }

private:
    double _price = 0.0;
    float _speedCoeff = 1.0f;
};

class PlayerUpgradeSettingsSpeed final : public PlayerUpgradeSettings {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] double GetPrice(int level) const override { return PriceInTable(_speedUpgradeInfos, level); }
    [[nodiscard]] int MaxLevel() const override { return static_cast<int>(_speedUpgradeInfos.size()); }
    /// The coefficient in force at `level` (clamped to 1..MaxLevel).
    [[nodiscard]] float GetSpeedCoeff(int level) const { return RowForLevel(_speedUpgradeInfos, level).SpeedCoeff(); }

private:
    std::vector<SpeedUpgradeInfo> _speedUpgradeInfos;
};
