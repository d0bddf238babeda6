#pragma once
// `passing-lane bench [--level NAME] [--cars N] [--frames F] [--fail-on-allocation]`: a whole
// level, headless at a fixed step, timed frame by frame (see app/bench/LevelBench.h).

#include <optional>
#include <string>

#include "app/bench/LevelBench.h"
#include "app/commands/Subcommand.h"

namespace app {

class BenchCommand final : public Subcommand {
public:
    explicit BenchCommand(CLI::App& cli);
    [[nodiscard]] ExitCode Run() override;

private:
    std::optional<std::string> _contentDir;
    LevelBenchOptions _options;
    int _cars = 0;
    std::int64_t _frames = 0;
};

}  // namespace app
