/*
 * Binds the top-level options of passing-lane to members, turns them into one options struct after
 * the parse, and starts the game headless or in a window. Number texts are checked while the
 * command line is parsed and converted later, in FillOptions, so a bad number is a usage error
 * before anything runs. Run must follow a successful parse and, for windowed play, SetWindowedRun.
 * With --cars, FillOptions ends by swapping in a stretched copy of the content, which the command
 * object owns.
 */
#include "app/commands/PlayCommand.h"

#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/CommandLineNumbers.h"
#include "app/HeadlessClock.h"
#include "app/ContentLocation.h"
#include "app/DataDirectory.h"
#include "app/HeadlessRunner.h"
#include "app/RunFailure.h"
#include "sdk/ads/AdsSettings.h"

namespace app {
namespace {

// A raw string, so line breaks, braces and quotes need no escapes and stand in the footer as
// typed. The step names, record types and exit codes are plain text that nothing ties to the code
// they describe; a change to either needs the same change here.
constexpr const char* kFooter = R"(Script steps (JSON Lines, one per line, run in order; blank lines are skipped):
  {"wait": 1.5}                              wait unscaled seconds (at most 86400)
  {"wait_frames": 30}                        wait whole frames
  {"wait_for": {"state": "Move"}, "timeout": 10}
                                             wait for a level state (None, OutCar, InCar, Move,
                                             FinishMoveIn, FinishMoveOut, Parking, Finished) or
  {"wait_for": {"screen": "Result"}}         a screen (None, Main, Game, Result), or
  {"wait_for": {"event": "TutorialEvents.OnBeforeOvertake"}}
                                             a game event raised after the step began, named as
                                             in the trace's event records; timeout in unscaled
                                             seconds, default 60
  {"press": [0.5, 0.8]}                      finger down at a normalised screen position:
                                             (0, 0) is the TOP-LEFT corner, (1, 1) the bottom-right
  {"press": true}                            finger down at the centre
  {"release": true}                          finger up where it is
  {"drag": [dx, dy]}                         move the finger by pixels, x right, y DOWN
  {"click": "NAME"}                          press and release the active button whose object is
                                             named NAME (a second finger; a held press stays down);
                                             an ad's close button is "AdCloseButton"
  {"app": "pause"}                           the application goes to the background
  {"app": "resume"}                          the application comes back
  {"screenshot": "FILE.png"}                 write the frame just drawn as a PNG; takes no frame
                                             (only in the window: headless runs skip it)
Pointer steps go through the same hit testing as real pointers. The run ends after the frame
in which the last step ran, after --max-frames frames, or once --levels levels have finished.
While an ad is shown the game is paused: only the ad's screen takes input.

Trace (--trace): JSON Lines; every record has frame, t (unscaled seconds) and type: start,
state, screen, label, prefs, timescale, event, attempt (each level attempt's level, control
type and car), result, ads (an ad SDK call or callback), analytics (name and params), attribution
(call, key fingerprint, name and value), app (focus), and a last summary.

Install attribution takes its key from the environment variable PASSING_LANE_ATTRIBUTION_KEY
or from attribution.json ({"apiKey": "..."}) in the data directory; without one it is off.

Exit codes:
  0  success
  1  unexpected failure (the store or the file system), a store that cannot be written, or
     progress in the store the game cannot read
  2  usage error, problems in the content, the remote settings, the ad settings or the
     attribution key, a script that is not a file, or a malformed or failing script step (the
     message names its line)
  3  a script's wait_for timed out
  4  the store is in use by another running game (pass another --data-dir)
  5  no window could be opened (no display, no OpenGL ES 3.0, or a build without one); --headless
     runs without one)";

}  // namespace

// CLI11 keeps references to the bound members and writes to them during the parse, so this object
// has to stay where it is until the parse is done; the deleted copy operations help keep it there.
PlayCommand::PlayCommand(CLI::App& cli) : _cli(cli) {
    _cli.footer(kFooter);
    _cli.add_flag("--headless", _headless, "Run without a window at a fixed frame step");
    _cli.add_option("--data-dir", _dataDir,
                    "Store and log directory (default: in the window $XDG_DATA_HOME/passing-lane, else "
                    "~/.local/share/passing-lane; headless a fresh temporary directory, removed after the run)")
        ->type_name("DIR");
    _cli.add_option("--content", _content,
                    "Content directory (default: content next to the executable, else the installed "
                    "../share/passing-lane/content)")
        ->type_name("DIR");
    _cli.add_option("--seed", _seed, "Seed of the game's random numbers")
        ->capture_default_str()
        ->check(UnsignedWholeNumber());
    _cli.add_option("--dt", _frameSeconds, "Unscaled seconds per frame, above 0 and at most 1/15 (default 1/60)")
        ->type_name("SECONDS")
        ->check(Seconds());
    // Zero is allowed here, while --levels starts at 1. The bounds have to match those in
    // FillOptions, which dereferences the parsed value without testing it.
    _cli.add_option("--max-frames", _maxFrames, "Stop after N frames")
        ->type_name("N")
        ->check(WholeNumberFrom(0, std::numeric_limits<std::int64_t>::max()));
    _cli.add_option("--levels", _levels, "Stop after N finished levels")
        ->type_name("N")
        ->check(WholeNumberFrom(1, std::numeric_limits<int>::max()));
    _cli.add_option("--script", _script, "Drive script (JSON Lines, see below)")->type_name("FILE");
    // The option pointer is kept because the two options below name it in needs():
    // `--autoplay-skill 0.5` without --autoplay is a parse error.
    auto* autoplay = _cli.add_flag("--autoplay", _autoplayOn, "Let the autoplay player play (instead of a script): it taps to "
                                                 "start, follows the tutorial, overtakes, claims and upgrades");
    // Parsed straight into _autoplay, which reaches the run only when --autoplay was given.
    _cli.add_option("--autoplay-skill", _autoplay.skill,
                    "How well the autoplay player plays, 0 to 1: below 1 it hesitates and misjudges (default 1)")
        ->type_name("S")
        ->check(CLI::Range(0.0f, 1.0f))
        ->needs(autoplay);
    _cli.add_flag("--autoplay-rewarded", _autoplay.watchRewardedVideos,
                  "The autoplay player claims rewards through the rewarded video")
        ->needs(autoplay);
    _cli.add_option("--trace", _trace, "Write the trace here (JSON Lines)")->type_name("FILE");
    _cli.add_option("--now", _now, "Local date and time at start (default: the machine's)")
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // A CLI11 validator returns an empty string to accept and a message to reject, so
                // the parsed time is dropped here and FillOptions parses the text again.
                return ParseLocalTime(text) ? std::string{}
                                            : "expected a real date and time from the years " +
                                                  std::to_string(kEarliestYear) + " to " +
                                                  std::to_string(kLatestYear) +
                                                  " as YYYY-MM-DDTHH:MM:SS, e.g. 2024-03-01T09:30:00; got " + text;
            },
            "", "local time"));
    _cli.add_option("--remote-settings", _remoteSettings, "JSON object of remote setting values to serve")
        ->type_name("FILE");
    _cli.add_option("--ads", _ads,
                    "Force the ad network's outcome: fill every request, fill none, or fill them and fail every show")
        ->type_name("always|never|fail")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return sdk::ParseAdsMode(text) ? std::string{} : "expected always, never or fail; got " + text;
            },
            "", "ads mode"));
    _cli.add_option("--ads-settings", _adsSettings,
                    "Ad network settings to use instead of the content's ads/network.json")
        ->type_name("FILE");
    // Bound directly to the run's options, so FillOptions has no line for it and StretchLevel can
    // already read it.
    _cli.add_flag("--report", _options.report,
                  "Print a short summary of the run to standard output, with a line per finished level");
    // The name is not checked during the parse, since the content directory it belongs to is
    // resolved only in FillOptions.
    _cli.add_option("--level", _level,
                    "Begin on this level (a name from game.json's levels) instead of the stored progress; "
                    "after the first level the tutorial counts as done")
        ->type_name("NAME");
    // The help text takes the default level from the same constant StretchLevel falls back on, so
    // the two cannot drift apart.
    _cli.add_option("--cars", _cars,
                    "Stress variant of the level (--level, default " + std::string(kDefaultStressLevel) +
                        "): its road laid end to end until about N traffic cars are alive, as bench --cars does")
        ->type_name("N")
        ->check(WholeNumberFrom(1, std::numeric_limits<int>::max()));
}

// Apart from the seed and the content directory, a field is set here only when its option was
// given; otherwise it keeps the value WindowedOptions starts with, which lets RunInWindow tell a
// missing --data-dir from a given one.
void PlayCommand::FillOptions() {
    _options.contentDir = ResolveContentDirectory(_cli.count("--content") ? std::optional{_content} : std::nullopt);
    if (_cli.count("--data-dir")) _options.dataDir = _dataDir;
    // The checks above have accepted each of these.
    _options.seed = *ParseUnsignedWholeNumber(_seed);
    if (_cli.count("--dt")) _options.frameSeconds = *ParseSeconds(_frameSeconds);
    if (_cli.count("--max-frames")) {
        _options.maxFrames = *ParseWholeNumber(_maxFrames, 0, std::numeric_limits<std::int64_t>::max());
    }
    if (_cli.count("--levels")) {
        _options.levels = static_cast<int>(*ParseWholeNumber(_levels, 1, std::numeric_limits<int>::max()));
    }
    if (_cli.count("--script")) _options.script = _script;
    if (_cli.count("--trace")) _options.trace = _trace;
    if (_cli.count("--now")) _options.now = ParseLocalTime(_now);
    if (_cli.count("--remote-settings")) _options.remoteSettings = _remoteSettings;
    if (_cli.count("--ads")) _options.adsMode = sdk::ParseAdsMode(_ads);
    if (_cli.count("--ads-settings")) _options.adsSettings = _adsSettings;
    if (_autoplayOn) _options.autoplay = _autoplay;
    if (_cli.count("--level")) _options.level = _level;
    // Has to come last: it reads the content directory, the level and the frame time set above,
    // then replaces the first two.
    if (_cli.count("--cars")) StretchLevel();
}

// Works out how many copies of the road give about the wanted number of cars, builds content with
// that longer road, and points the run at it. `--cars 40` without --level stretches
// kDefaultStressLevel.
void PlayCommand::StretchLevel() {
    const int cars = static_cast<int>(*ParseWholeNumber(_cars, 1, std::numeric_limits<int>::max()));
    const std::string level = _options.level.value_or(kDefaultStressLevel);
    const int copies = RoadCopiesForCars(_options.contentDir, level, cars, _options.frameSeconds);
    // Held in a member rather than a local, because the copied content goes away with the object
    // and the run still has to read it after this method returns.
    _stretched.emplace(_options.contentDir, level, copies);
    _options.contentDir = _stretched->ContentDir();
    // Stored even when --level was missing, so the run begins on the stretched level instead of on
    // the stored progress.
    _options.level = level;
    if (_options.report) {
        std::cout << "Stress run: " << level << " with its road laid " << copies << " times for about " << cars
                  << " cars\n";
    }
}

ExitCode PlayCommand::Run() {
    // Tested before the options are filled, so a build without a window answers NoWindow whatever
    // the state of the content. With --headless a null _windowedRun does not matter.
    if (!_headless && !_windowedRun) {
        std::cerr << "passing-lane: this build has no window (SDL2, OpenGL ES, OpenAL or stb were missing when it was "
                     "built; script/bootstrap installs them); run the game with --headless (see --help)\n";
        return ExitCode::NoWindow;
    }
    // FillOptions can throw RunFailure, for example when no content is found; the wrapper turns
    // that into a message and an exit code, and the run does not start.
    const ExitCode filled = ReportingFailures(std::cerr, [this] {
        FillOptions();
        return ExitCode::Success;
    });
    if (filled != ExitCode::Success) return filled;
    return _headless ? RunHeadless(_options, std::cout, std::cerr) : RunInWindow();
}

// Settles what only the window needs, the step mode and the user's data directory, then calls
// _windowedRun, which Run has already found to be set.
ExitCode PlayCommand::RunInWindow() {
    // Scripts and a given step run the game as the headless mode does, frame for frame.
    _options.fixedStep = _options.script.has_value() || _cli.count("--dt") > 0;
    if (!_options.dataDir) {
        _options.dataDir = UserDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        // An empty path means there is no place to store progress, so the run ends with BadInput
        // before the windowed run starts.
        if (_options.dataDir->empty()) {
            std::cerr << "passing-lane: neither XDG_DATA_HOME nor HOME is set, so there is nowhere to keep your "
                         "progress; pass --data-dir DIR\n";
            return ExitCode::BadInput;
        }
    }
    return _windowedRun(_options, std::cout, std::cerr);
}

}  // namespace app
