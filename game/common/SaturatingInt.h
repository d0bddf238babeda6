#pragma once
// Conversions into the persistent store's 32-bit integers that hold a value out of range at the
// nearest end instead of wrapping it (a balance must never turn negative by overflow).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

/// `value` held to the 32-bit range.
[[nodiscard]] inline int SaturateToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

/// `value` truncated toward zero and held to the 32-bit range; NaN gives 0.
[[nodiscard]] inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
