#pragma once
// The acceleration upgrade's table: per level, its price and the coefficient on the acceleration.

#include <vector>

#include "engine/scene/Authoring.h"
#include "game/progression/PlayerUpgradeSettings.h"

class AccelerationUpgradeInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// Soft currency it costs to reach this row's level.
    [[nodiscard]] double Price() const { return _price; }
    [[nodiscard]] float AccelerationCoeff() const { return _accelerationCoeff; }

private:
    double _price = 0.0;
    float _accelerationCoeff = 1.0f;
};

class PlayerUpgradeSettingsAcceleration final : public PlayerUpgradeSettings {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] double GetPrice(int level) const override { return PriceInTable(_accelerationUpgradeInfos, level); }
    [[nodiscard]] int MaxLevel() const override { return static_cast<int>(_accelerationUpgradeInfos.size()); }
    /// The coefficient in force at `level` (clamped to 1..MaxLevel).
    [[nodiscard]] float GetAcceleration(int level) const { return RowForLevel(_accelerationUpgradeInfos, level).AccelerationCoeff(); }

private:
    std::vector<AccelerationUpgradeInfo> _accelerationUpgradeInfos;
};
