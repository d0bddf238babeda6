#pragma once
// Balance runs side by side: each seed played in a process of its own, a few at a time, and the
// levels each run finished handed back to the caller in the order of the seeds, so the report
// comes out the same as when the runs are played one after the other. Each process plays a fresh
// install from nothing, so no game state is shared.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/balance/PlayedLevel.h"

namespace app::balance {

/// Plays the run of `seed`, calling `onLevel` with each level as it is finished.
using SeededRun = std::function<void(std::uint64_t seed, const std::function<void(const PlayedLevel&)>& onLevel)>;

/// Plays every seed of `seeds` with `play`, at most `jobs` processes at a time, and returns the
/// levels of each run in the order of `seeds`; `onLevel` after each level that any run finishes.
/// Throws RunFailure when a process cannot be started or a run fails (the run says why on the
/// standard error it shares).
[[nodiscard]] std::vector<std::vector<PlayedLevel>> PlayInProcesses(const std::vector<std::uint64_t>& seeds, int jobs,
                                                                    const SeededRun& play,
                                                                    const std::function<void()>& onLevel);

}  // namespace app::balance
