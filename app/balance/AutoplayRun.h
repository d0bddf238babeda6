#pragma once
// A fresh install played by the autoplay player at a fixed frame step, level after level,
// recording each finished level: one seeded run of a balance report, or a soak.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/autoplay/Autoplayer.h"
#include "app/balance/LevelRecorder.h"

namespace app::balance {

class AutoplayRun {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    /// A level not finished in this much real time counts as not finished, and the run ends.
    static constexpr double kLevelTimeLimitSeconds = 600.0;

    /// Builds the session; throws RunFailure when it cannot start.
    AutoplayRun(const std::filesystem::path& contentDir, std::uint64_t seed, const AutoplayOptions& autoplay,
               std::ostream& errors);

    /// Plays until `levels` levels are finished or one runs out of time; `onLevel` with each.
    const std::vector<PlayedLevel>& Play(int levels, const std::function<void(const PlayedLevel&)>& onLevel);
    /// Frames run so far.
    [[nodiscard]] std::int64_t Frames() const { return _session.Frame(); }

private:
    GameSession _session;
    autoplay::Autoplayer _autoplayer;
    LevelRecorder _recorder;
};

}  // namespace app::balance
