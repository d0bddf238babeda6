/*
 * Plays a series of levels through one AutoplayRun while counting what the game reports and
 * sampling resident memory before, halfway and after. The game's messages pass through a counting
 * stream to standard error; progress and the closing summary go to standard output. The summary is
 * printed before the verdict, so a soak that fails on its levels or its messages still shows its
 * figures.
 */
#include "app/commands/SoakCommand.h"

#include <exception>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/ContentLocation.h"
#include "app/RunFailure.h"
#include "app/balance/AutoplayRun.h"
#include "app/soak/CountingStream.h"
#include "app/soak/ResidentMemory.h"

namespace app {
namespace {

// An empty value, where memory could not be read or a sample was not taken, prints as `unknown`;
// 87.26 prints as `87.3 MB`.
std::string Megabytes(std::optional<double> megabytes) {
    if (!megabytes) return "unknown";
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << *megabytes << " MB";
    return text.str();
}

// Flushed at once, so the line is visible while a long run goes on.
void PrintSample(std::string_view when, int levels, std::optional<double> resident) {
    std::cout << "  " << std::left << std::setw(8) << when << std::right << "level " << std::setw(5) << levels
              << "  resident " << Megabytes(resident) << '\n'
              << std::flush;
}

}  // namespace

SoakCommand::SoakCommand(CLI::App& cli)
    : Subcommand(cli, "soak",
                 "Play many levels in one process with the autoplay player and report problems and resident memory") {
    // At least 2, so that the halfway level in Run is not level 0 and the middle sample can be
    // taken.
    Command().add_option("--levels", _levels, "Levels to play")->type_name("N")->check(CLI::Range(2, 100000))->capture_default_str();
    Command().add_option("--skill", _skill, "The autoplay player's skill, 0 to 1")
        ->type_name("S")
        ->check(CLI::Range(0.0f, 1.0f))
        ->capture_default_str();
    Command().add_option("--seed", _seed, "Seed of the run")->type_name("N")->capture_default_str();
    Command().add_option("--content", _contentDir, "Content directory (default: the game's own, found beside it)")
        ->type_name("DIR");
}

ExitCode SoakCommand::Run() {
    return ReportingFailures(std::cerr, [&] {
        // Declared before run, so it is destroyed after it.
        soak::CountingStream problems(std::cerr);
        AutoplayOptions autoplay;
        autoplay.skill = _skill;
        std::cout << "Soak: " << _levels << " levels at skill " << _skill << ", seed " << _seed << '\n';
        balance::AutoplayRun run(ResolveContentDirectory(_contentDir), _seed, autoplay, problems);

        // Taken once the run exists, so the start figure already includes the memory its
        // construction took.
        const std::optional<double> start = soak::ResidentMegabytes();
        PrintSample("start", 0, start);
        std::optional<double> middle;
        int finished = 0;
        // Integer division: 150 levels give 75, 5 give 2. If play stops earlier, middle stays
        // empty.
        const int half = _levels / 2;
        run.Play(_levels, [&](const balance::PlayedLevel&) {
            ++finished;
            if (finished == half) {
                middle = soak::ResidentMegabytes();
                PrintSample("middle", finished, middle);
            }
        });
        const std::optional<double> end = soak::ResidentMegabytes();
        PrintSample("end", finished, end);

        std::cout << "Soak: " << finished << " of " << _levels << " levels finished in " << run.Frames()
                  << " frames, " << problems.Lines() << " warnings or errors, resident memory " << Megabytes(start)
                  << " / " << Megabytes(middle) << " / " << Megabytes(end) << " (start / middle / end)\n";
        // The callback counts completed levels, so with 12 finished the one that stalled is number
        // 13.
        if (finished < _levels) {
            std::cerr << "passing-lane: soak: level " << finished + 1 << " was not finished within "
                      << balance::AutoplayRun::kLevelTimeLimitSeconds << " s of play\n";
            return ExitCode::Failure;
        }
        if (problems.Lines() > 0) {
            std::cerr << "passing-lane: soak: the game reported " << problems.Lines()
                      << " warnings or errors (shown above)\n";
            return ExitCode::Failure;
        }
        return ExitCode::Success;
    });
}

}  // namespace app
