#pragma once
// What `passing-lane --headless` was asked to do; filled from the command line.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/SessionOptions.h"
#include "app/autoplay/AutoplayOptions.h"

namespace app {

struct HeadlessOptions : SessionOptions {
    /// The fixed frame step's longest allowed value: the engine cuts longer frames.
    static constexpr double kMaxFrameSeconds = 1.0 / 15.0;

    /// Unscaled seconds per frame, above 0 and at most kMaxFrameSeconds.
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::int64_t> maxFrames;
    /// Stop once this many levels have finished.
    std::optional<int> levels;
    std::optional<std::filesystem::path> script;
    /// The autoplay player plays instead of a script.
    std::optional<AutoplayOptions> autoplay;
    /// Print a short summary to standard output after the run.
    bool report = false;
};

/// Throws RunFailure (bad input) unless `frameSeconds` is a step the engine takes whole.
void CheckFrameStep(double frameSeconds);

}  // namespace app
