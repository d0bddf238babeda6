#pragma once
// What one run of the game is built from, whichever way it runs (headless, in a window, in a
// browser, under a benchmark); filled from the command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/HeadlessClock.h"
#include "authoring/ContentDrawing.h"
#include "sdk/ads/AdsSettings.h"

namespace app {

struct SessionOptions {
    /// Store and log; a fresh temporary directory (removed afterwards) when unset.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> trace;
    /// The local clock at start; the machine's local time when unset.
    std::optional<LocalTime> now;
    /// A JSON object of remote setting values, served from the first frame.
    std::optional<std::filesystem::path> remoteSettings;
    /// The ad network's settings; the content's ads/network.json when unset.
    std::optional<std::filesystem::path> adsSettings;
    /// Forces every ad request to fill, none to fill, or every show to fail.
    std::optional<sdk::AdsMode> adsMode;
    /// The level the run begins on (an id from game.json's levels); the stored progress when unset.
    std::optional<std::string> level;
    /// Whether a window or a browser page draws the run: a run nothing draws builds no meshes that
    /// only a renderer reads.
    authoring::ContentDrawing drawing = authoring::ContentDrawing::Drawn;
};

/// `options` for a run that nothing draws: headless, the benchmarks and the tools.
[[nodiscard]] inline SessionOptions Undrawn(SessionOptions options) {
    options.drawing = authoring::ContentDrawing::Undrawn;
    return options;
}

}  // namespace app
