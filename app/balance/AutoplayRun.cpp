/*
 * Plays one seeded session frame by frame until enough levels are recorded or an attempt runs out
 * of time. Each frame runs the session with the autoplayer as its player, then polls the recorder,
 * whose level list and attempt timer decide when the loop ends.
 */
#include "app/balance/AutoplayRun.h"

#include "app/HeadlessClock.h"

namespace app::balance {
namespace {

SessionOptions RunOptions(const std::filesystem::path& contentDir, std::uint64_t seed) {
    SessionOptions options;
    options.contentDir = contentDir;
    options.seed = seed;
    // A fixed clock, so a seed plays the same on any day.
    options.now = ParseLocalTime("2024-03-01T12:00:00");
    return Undrawn(options);
}

}  // namespace

AutoplayRun::AutoplayRun(const std::filesystem::path& contentDir, std::uint64_t seed, const AutoplayOptions& autoplay,
                       std::ostream& errors)
    : _session(RunOptions(contentDir, seed), errors), _autoplayer(autoplay, seed, static_cast<float>(kFrameSeconds)) {}

const std::vector<PlayedLevel>& AutoplayRun::Play(int levels, const std::function<void(const PlayedLevel&)>& onLevel) {
    std::size_t recorded = 0;
    while (static_cast<int>(_recorder.Levels().size()) < levels &&
           _recorder.SecondsInAttempt() < kLevelTimeLimitSeconds) {
        // Computed from the frame number rather than summed up, so rounding errors don't build up
        // over a long run.
        const double elapsed = static_cast<double>(_session.Frame() + 1) * kFrameSeconds;
        _session.RunFrame(elapsed, static_cast<float>(kFrameSeconds), &_autoplayer);
        _recorder.Poll(_session, kFrameSeconds);
        while (recorded < _recorder.Levels().size()) {
            if (onLevel) onLevel(_recorder.Levels()[recorded]);
            ++recorded;
        }
    }
    return _recorder.Levels();
}

}  // namespace app::balance
