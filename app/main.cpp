// passing-lane: the game's executable. So far it runs headless (scripted drives, traces) and
// checks content; the window comes later.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/ContentCheck.h"
#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "app/HeadlessClock.h"
#include "sdk/ads/AdsSettings.h"

namespace {

constexpr const char* kFooter = R"(Script steps (JSON Lines, one per line, run in order; blank lines are skipped):
  {"wait": 1.5}                              wait unscaled seconds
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
  1  unexpected failure (the store or the file system)
  2  usage error, problems in the content, the ad settings or the attribution key, or a
     malformed or failing script step (the message names its line)
  3  a script's wait_for timed out
  4  the store is in use by another running game (pass another --data-dir))";

int CommandLineError(const CLI::App& cli, const CLI::ParseError& error) {
    // Help goes to standard output with 0; every other parse error is a usage error.
    const int code = cli.exit(error);
    return code == 0 ? 0 : app::ToInt(app::ExitCode::BadInput);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Passing Lane: drive a two-lane road, hold to overtake, let go to return.", "passing-lane"};
    cli.footer(kFooter);

    app::HeadlessOptions options;
    options.contentDir = PL_SHIPPED_CONTENT_DIR;
    bool headless = false;
    std::string dataDir, script, trace, remoteSettings, now, ads, adsSettings;
    std::int64_t maxFrames = 0;
    int levels = 0;

    cli.add_flag("--headless", headless, "Run without a window at a fixed frame step");
    auto* dataDirOption = cli.add_option("--data-dir", dataDir,
                                         "Store and log directory (default: a fresh temporary directory, "
                                         "removed after the run)")
                              ->type_name("DIR");
    cli.add_option("--content", options.contentDir, "Content directory")->type_name("DIR")->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers")->capture_default_str();
    cli.add_option("--dt", options.frameSeconds, "Unscaled seconds per frame, above 0 and at most 1/15 (default 1/60)")
        ->type_name("SECONDS");
    auto* maxFramesOption =
        cli.add_option("--max-frames", maxFrames, "Stop after N frames")->type_name("N")->check(CLI::NonNegativeNumber);
    auto* levelsOption =
        cli.add_option("--levels", levels, "Stop after N finished levels")->type_name("N")->check(CLI::PositiveNumber);
    auto* scriptOption = cli.add_option("--script", script, "Drive script (JSON Lines, see below)")->type_name("FILE");
    auto* traceOption = cli.add_option("--trace", trace, "Write the trace here (JSON Lines)")->type_name("FILE");
    auto* nowOption = cli.add_option("--now", now, "Local date and time at start (default: the machine's)")
                          ->type_name("YYYY-MM-DDTHH:MM:SS")
                          ->check(CLI::Validator(
                              [](const std::string& text) {
                                  return app::ParseLocalTime(text)
                                             ? std::string{}
                                             : "expected a real date and time as YYYY-MM-DDTHH:MM:SS, e.g. "
                                               "2024-03-01T09:30:00; got " + text;
                              },
                              "", "local time"));
    auto* remoteOption =
        cli.add_option("--remote-settings", remoteSettings, "JSON object of remote setting values to serve")
            ->type_name("FILE");
    auto* adsOption =
        cli.add_option("--ads", ads, "Force the ad network's outcome: fill every request, fill none, or fill "
                                     "them and fail every show")
            ->type_name("always|never|fail")
            ->check(CLI::Validator(
                [](const std::string& text) {
                    return sdk::ParseAdsMode(text) ? std::string{} : "expected always, never or fail; got " + text;
                },
                "", "ads mode"));
    auto* adsSettingsOption =
        cli.add_option("--ads-settings", adsSettings, "Ad network settings to use instead of the content's "
                                                      "ads/network.json")
            ->type_name("FILE");
    cli.add_flag("--report", options.report, "Print a short summary of the run to standard output");

    auto* checkContent = cli.add_subcommand("check-content", "Check the content files as start-up does, and list every problem");
    std::filesystem::path checkDir = PL_SHIPPED_CONTENT_DIR;
    checkContent->add_option("DIR", checkDir, "Content directory")->capture_default_str();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return CommandLineError(cli, error);
    }

    if (*checkContent) return app::ToInt(app::CheckContent(checkDir, std::cout, std::cerr));
    if (!headless) {
        std::cerr << "passing-lane: the windowed mode is not built yet; run the game with --headless "
                     "(see --help), or try script/play\n";
        return app::ToInt(app::ExitCode::BadInput);
    }

    if (*dataDirOption) options.dataDir = dataDir;
    if (*maxFramesOption) options.maxFrames = maxFrames;
    if (*levelsOption) options.levels = levels;
    if (*scriptOption) options.script = script;
    if (*traceOption) options.trace = trace;
    if (*nowOption) options.now = app::ParseLocalTime(now);
    if (*remoteOption) options.remoteSettings = remoteSettings;
    if (*adsOption) options.adsMode = sdk::ParseAdsMode(ads);
    if (*adsSettingsOption) options.adsSettings = adsSettings;
    return app::ToInt(app::RunHeadless(options, std::cout, std::cerr));
}
