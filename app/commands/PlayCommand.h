#pragma once
// `passing-lane [OPTIONS]`: plays the game. With --headless it runs without a window at a fixed
// frame step, driven by a script; the options are those of the command line's top level.

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/HeadlessOptions.h"
#include "app/WindowedOptions.h"
#include "app/bench/StretchedLevel.h"

namespace app {

class PlayCommand {
public:
    /// Adds the options to the command line's top level, and the help's footer.
    explicit PlayCommand(CLI::App& cli);
    PlayCommand(const PlayCommand&) = delete;
    PlayCommand& operator=(const PlayCommand&) = delete;

    /// Runs the game after a successful parse that chose no subcommand.
    [[nodiscard]] ExitCode Run();
    /// How to play without --headless; without one the executable has no window to offer.
    void SetWindowedRun(WindowedRun run) { _windowedRun = run; }

private:
    /// Copies the options that were given into the run's options; throws RunFailure when the
    /// content cannot be found.
    void FillOptions();
    /// --cars: plays a copy of the content with the level's road laid end to end.
    void StretchLevel();
    [[nodiscard]] ExitCode RunInWindow();

    CLI::App& _cli;
    WindowedOptions _options;
    WindowedRun _windowedRun = nullptr;
    bool _headless = false;
    std::string _dataDir, _content, _script, _trace, _remoteSettings, _now, _ads, _adsSettings, _level;
    // Numbers are read from their text by the checks in CommandLineNumbers.h.
    std::string _seed = "1", _frameSeconds, _maxFrames, _levels, _cars;
    /// The --cars content; removed when the run is over.
    std::optional<StretchedLevel> _stretched;
    bool _autoplayOn = false;
    AutoplayOptions _autoplay;
};

}  // namespace app
