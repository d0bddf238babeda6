#pragma once
// Base of the upgrade tables. Row i (from 0) describes level i + 1: its price is what reaching
// that level costs and its coefficient is in force at that level. The maximum level is the row
// count; every table has at least one row.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "game/progression/PlayerUpgradeType.h"

class PlayerUpgradeSettings {
    template <class, class> friend struct engine::Authoring;

public:
    virtual ~PlayerUpgradeSettings() = default;

    [[nodiscard]] PlayerUpgradeType UpgradeType() const { return _upgradeType; }
    /// Name of the upgrade class the registry creates for this table.
    [[nodiscard]] const std::string& TypeName() const { return _typeName; }

    /// Price of going from `level` to `level + 1`; −1 when `level` is the maximum or beyond.
    [[nodiscard]] virtual double GetPrice(int level) const = 0;
    /// The highest level: the number of rows.
    [[nodiscard]] virtual int MaxLevel() const = 0;

protected:
    PlayerUpgradeSettings() = default;

    template <class Row>
    [[nodiscard]] static double PriceInTable(const std::vector<Row>& rows, int level) {
        if (level >= static_cast<int>(rows.size())) return -1.0;
        return rows[static_cast<std::size_t>(std::max(level, 0))].Price();
    }

    /// The row in force at `level`, with the level clamped to 1..MaxLevel.
    template <class Row>
    [[nodiscard]] static const Row& RowForLevel(const std::vector<Row>& rows, int level) {
        assert(!rows.empty() && "upgrade table without rows");
        const int last = static_cast<int>(rows.size()) - 1;
        return rows[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
    }

private:
    PlayerUpgradeType _upgradeType = PlayerUpgradeType::None;
    std::string _typeName;
};
