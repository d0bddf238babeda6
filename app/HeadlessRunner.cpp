/*
 * Plays a whole run without a window, at a fixed frame step. The options are checked first, then a
 * session is built together with at most one source of input, a script or the autoplay player.
 * Frames run until a frame limit, a level count or the script's end stops them. The session then
 * closes the trace and settles the exit code, and the optional report is read from the session's
 * final state.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameNames.h"
#include "app/GameSession.h"
#include "app/RunFailure.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/autoplay/Autoplayer.h"
#include "game/flow/PrefsKeys.h"

namespace app {
namespace {

// Runs before anything is opened, and refuses combinations that conflict or could run for ever.
void CheckOptions(const HeadlessOptions& options) {
    CheckFrameStep(options.frameSeconds);
    if (options.script && options.autoplay) {
        throw RunFailure{ExitCode::BadInput, "--script and --autoplay both want to play; give one of them"};
    }
    // Autoplay does not count as an end, so --autoplay by itself is refused here.
    if (!options.script && !options.maxFrames && !options.levels) {
        throw RunFailure{ExitCode::BadInput, "nothing would end the run; give --script, --max-frames or --levels"};
    }
    if (options.levels && !options.script && !options.autoplay && !options.maxFrames) {
        throw RunFailure{ExitCode::BadInput,
                         "--levels alone would never end the run: without --script or --autoplay nothing plays the "
                         "levels; give one of them, or --max-frames as well"};
    }
}

// A script that fails to load becomes a RunFailure with the bad-input code, the same way other bad
// options are reported.
std::optional<Script> LoadOptionalScript(const std::optional<std::filesystem::path>& file) {
    if (!file) return std::nullopt;
    try {
        return LoadScript(*file);
    } catch (const ScriptError& error) {
        throw RunFailure{ExitCode::BadInput, error.what()};
    }
}

// A line per finished level, e.g.
//   level_3  time 41.2 s  average speed 24.3 (factor 0.54)  tier 4  reward 120  crashes 1  overtakes 9
// Tiers count from 1; "none" when the drive met no tier's threshold.
void ReportLevels(std::ostream& out, const std::vector<LevelResult>& results) {
    if (results.empty()) return;
    // The longest level name sets the column width, so the figures line up.
    std::size_t width = 0;
    for (const LevelResult& result : results) width = std::max(width, result.level.size());
    out << "  finished levels:\n";
    for (const LevelResult& result : results) {
        // Each line is formatted in its own stream, so the fixed precision and alignment do not
        // stay set on the caller's stream.
        std::ostringstream line;
        line << std::fixed << std::setprecision(1) << "    " << std::left << std::setw(static_cast<int>(width))
             << result.level << "  time " << result.moveTime << " s  average speed " << result.averageSpeed
             << std::setprecision(2) << " (factor " << result.speedFactor << ")  tier "
             << (result.tierIndex >= 0 ? std::to_string(result.tierIndex + 1) : std::string("none")) << "  reward "
             << result.reward << "  crashes " << result.crashes << "  overtakes " << result.overtakes << '\n';
        out << line.str();
    }
}

// The headless loop: frames at a fixed step until a stop condition holds.
class HeadlessRun {
public:
    // The script is loaded before the session is built, so a broken one stops the run before the
    // store is opened. The players come last because they are given parts of the session and the
    // script.
    HeadlessRun(const HeadlessOptions& options, std::ostream& errors)
        : _options(options), _script(LoadOptionalScript(options.script)), _session(Undrawn(options), errors) {
        if (_script) _player.emplace(*_script, _session.Pointer(), _session.Focus(), options.frameSeconds);
        if (options.autoplay) {
            _autoplayer.emplace(*options.autoplay, options.seed, static_cast<float>(options.frameSeconds));
        }
    }

    /// Runs frames until a stop condition holds; the trace ends with the summary.
    ExitCode Run(std::ostream& errors) {
        // Script errors during play are caught here and not further out, so the trace still gets
        // its summary. The timeout has its own handler because it has its own exit code.
        ExitCode code = ExitCode::Success;
        try {
            while (!ShouldStop()) RunFrame();
        } catch (const ScriptTimeout& timeout) {
            errors << "passing-lane: " << timeout.what() << '\n';
            code = ExitCode::WaitTimedOut;
        } catch (const ScriptError& error) {
            errors << "passing-lane: " << error.what() << '\n';
            code = ExitCode::BadInput;
        }
        return _session.FinishTrace(code, errors);
    }

    // The time shown is frames times the step, so 600 frames at 1/60 s print as 10 s. Stored
    // values that are absent show as 0.
    void Report(std::ostream& out) const {
        const GameObserver& observer = _session.Observer();
        const RunTally& tally = observer.Tally();
        const std::int64_t frames = _session.Frame();
        out << "Headless run: " << frames << " frames (" << static_cast<double>(frames) * _options.frameSeconds
            << " s)\n"
            << "  levels finished:    " << tally.levelsFinished << '\n'
            << "  overtakes:          " << tally.overtakes << '\n'
            << "  crashes:            " << tally.crashes << '\n'
            << "  ads shown:          " << _session.Sdks().AdsShown() << '\n'
            << "  final state:        " << LevelStateName(observer.State()) << " (screen "
            << ScreenTypeName(observer.Screen()) << ")\n"
            << "  stored level index: " << _session.Prefs().GetInt(PrefsKeys::LEVEL_INDEX, 0) << '\n'
            << "  soft currency:      " << _session.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0) << '\n';
        ReportLevels(out, observer.Results());
    }

private:
    // Asked before each frame, so a limit of 0 runs none. The first condition to hold ends the
    // run, and a level count is noticed only after the frame that reached it is complete.
    [[nodiscard]] bool ShouldStop() const {
        if (_options.maxFrames && _session.Frame() >= *_options.maxFrames) return true;
        if (_options.levels && _session.Observer().Tally().levelsFinished >= *_options.levels) return true;
        return _player && _player->Finished();
    }

    void RunFrame() {
        // Stamped with the unscaled time the frame reaches: frame n ends at n steps.
        const double elapsed = static_cast<double>(_session.Frame() + 1) * _options.frameSeconds;
        // The elapsed time is a product and not a running sum, so rounding errors do not build up
        // over a long run.
        _session.RunFrame(elapsed, static_cast<float>(_options.frameSeconds), Input());
    }

    // CheckOptions has ruled out having both players. With neither, the frames run without input
    // until the frame limit.
    [[nodiscard]] FrameInput* Input() {
        if (_player) return &*_player;
        if (_autoplayer) return &*_autoplayer;
        return nullptr;
    }

    // Only a reference is kept, so the options must outlive the run.
    const HeadlessOptions& _options;
    std::optional<Script> _script;
    GameSession _session;
    std::optional<ScriptPlayer> _player;
    std::optional<autoplay::Autoplayer> _autoplayer;
};

}  // namespace

ExitCode RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& errors) {
    return ReportingFailures(errors, [&] {
        // Checked inside the callback, so that a RunFailure thrown here goes through
        // ReportingFailures like one from the session.
        CheckOptions(options);
        HeadlessRun run(options, errors);
        const ExitCode code = run.Run(errors);
        // Printed even when the run ended with a failure code, such as a script wait that timed
        // out.
        if (options.report) run.Report(out);
        return code;
    });
}

}  // namespace app
