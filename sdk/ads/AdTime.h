#pragma once

namespace sdk {

/// Ad timers sum frame times, whose rounding would otherwise end a 4 s countdown one frame late.
inline constexpr double kAdTimeTolerance = 1e-4;

}  // namespace sdk
