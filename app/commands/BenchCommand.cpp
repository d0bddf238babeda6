#include "app/commands/BenchCommand.h"

#include <iostream>

#include "app/ContentLocation.h"
#include "app/RunFailure.h"

namespace app {

BenchCommand::BenchCommand(CLI::App& cli)
    : Subcommand(cli, "bench",
                 "Run a whole level headless at a fixed step and print its frame costs, heap allocations per "
                 "frame, cars alive and peak memory") {
    Command().add_option("--content", _contentDir, "Content directory (default: the game's own)");
    Command().add_option("--level", _options.level, "The level to drive, by file name")->capture_default_str();
    Command()
        .add_option("--cars", _cars, "Stress variant: lay the road end to end until about N traffic cars are alive")
        ->check(CLI::PositiveNumber);
    Command()
        .add_option("--frames", _frames,
                    "Measure at most F frames (default: to the finish; 1200 with --cars)")
        ->check(CLI::PositiveNumber);
}

ExitCode BenchCommand::Run() {
    if (_cars > 0) _options.cars = _cars;
    if (_frames > 0) _options.frames = _frames;
    return ReportingFailures(std::cerr, [&] {
        _options.contentDir = ResolveContentDirectory(_contentDir);
        const LevelBenchResult result = RunLevelBench(_options);
        PrintLevelBench(_options, result, std::cout);
        return ExitCode::Success;
    });
}

}  // namespace app
