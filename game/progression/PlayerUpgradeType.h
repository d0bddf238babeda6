#pragma once
// The three permanent upgrades of the player car. The names are stored data: they make the
// persistent keys of the upgrade levels.

#include <cstdint>
#include <string_view>

enum class PlayerUpgradeType : std::int32_t {
    None = 0,
    Speed = 1,
    Acceleration = 2,
    Income = 3,
};

/// The enumerator's name ("Speed", "Acceleration", "Income", "None").
[[nodiscard]] constexpr std::string_view PlayerUpgradeTypeName(PlayerUpgradeType type) {
    switch (type) {
        case PlayerUpgradeType::Speed: return "Speed";
        case PlayerUpgradeType::Acceleration: return "Acceleration";
        case PlayerUpgradeType::Income: return "Income";
        case PlayerUpgradeType::None: break;
    }
    return "None";
}
