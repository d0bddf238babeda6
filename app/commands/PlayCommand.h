#pragma once
// `passing-lane [OPTIONS]`: plays the game. With --headless it runs without a window at a fixed
// frame step, driven by a script; the options are those of the command line's top level.

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/HeadlessOptions.h"

namespace app {

class PlayCommand {
public:
    /// Adds the options to the command line's top level, and the help's footer.
    explicit PlayCommand(CLI::App& cli);
    PlayCommand(const PlayCommand&) = delete;
    PlayCommand& operator=(const PlayCommand&) = delete;

    /// Runs the game after a successful parse that chose no subcommand.
    [[nodiscard]] ExitCode Run();

private:
    /// Copies the options that were given into the run's options.
    void FillOptions();

    CLI::App& _cli;
    HeadlessOptions _options;
    bool _headless = false;
    std::string _dataDir, _script, _trace, _remoteSettings, _now, _ads, _adsSettings, _level;
    std::int64_t _maxFrames = 0;
    int _levels = 0;
};

}  // namespace app
