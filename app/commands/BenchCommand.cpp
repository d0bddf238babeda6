/*
 * Puts the level benchmark on the command line. The constructor ties the options to fields; Run
 * completes the LevelBenchOptions, runs the benchmark, prints its figures and, if asked to, turns
 * heap allocations during the drive into a failure.
 */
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
    Command().add_flag("--fail-on-allocation", _options.failOnAllocation,
                       "Fail (exit 1) when a frame of the drive, before the finish, allocates on the heap");
}

ExitCode BenchCommand::Run() {
    // Both numbers start at 0 and the parser accepts only positive ones, so 0 means the option was
    // not given. The optional then stays empty, and RunLevelBench keeps the normal road or picks
    // its own frame budget.
    if (_cars > 0) _options.cars = _cars;
    if (_frames > 0) _options.frames = _frames;
    return ReportingFailures(std::cerr, [&] {
        _options.contentDir = ResolveContentDirectory(_contentDir);
        const LevelBenchResult result = RunLevelBench(_options);
        // Printed before the allocation check, so a run that fails it still shows its figures.
        PrintLevelBench(_options, result, std::cout);
        if (!_options.failOnAllocation) return ExitCode::Success;
        // Without counting, the list of allocating frames says nothing about the drive, and the
        // check below could pass without having checked anything.
        if (!result.allocationsCounted) {
            throw RunFailure{ExitCode::BadInput,
                             "--fail-on-allocation: this build counts no allocations; use a build with the "
                             "benchmarks (PL_BUILD_BENCH=ON, as the release and clang presets are)"};
        }
        if (const std::string problem = DriveAllocationProblem(result); !problem.empty()) {
            throw RunFailure{ExitCode::Failure, "level " + _options.level + ": " + problem};
        }
        return ExitCode::Success;
    });
}

}  // namespace app
