#pragma once
// The memory this process holds in RAM right now, as the kernel counts it.

#include <optional>

namespace app::soak {

/// Resident set size in megabytes (10^6 bytes); empty where the system does not tell.
[[nodiscard]] std::optional<double> ResidentMegabytes();

}  // namespace app::soak
