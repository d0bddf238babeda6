#pragma once
// What `passing-lane --headless` was asked to do; filled from the command line.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/HeadlessClock.h"
#include "sdk/ads/AdsSettings.h"

namespace app {

struct HeadlessOptions {
    /// The fixed frame step's longest allowed value: the engine cuts longer frames.
    static constexpr double kMaxFrameSeconds = 1.0 / 15.0;

    /// Store and log; a fresh temporary directory (removed afterwards) when unset.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    /// Unscaled seconds per frame, above 0 and at most kMaxFrameSeconds.
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::int64_t> maxFrames;
    /// Stop once this many levels have finished.
    std::optional<int> levels;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> trace;
    /// The local clock at start; the machine's local time when unset.
    std::optional<LocalTime> now;
    /// A JSON object of remote setting values, served from the first frame.
    std::optional<std::filesystem::path> remoteSettings;
    /// The ad network's settings; the content's ads/network.json when unset.
    std::optional<std::filesystem::path> adsSettings;
    /// Forces every ad request to fill, none to fill, or every show to fail.
    std::optional<sdk::AdsMode> adsMode;
    /// Print a short summary to standard output after the run.
    bool report = false;
};

}  // namespace app
