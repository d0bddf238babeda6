/*
 * Plays the content's levels in several seeded autoplay runs and prints one report over all of
 * them. The constructor ties the command line options to the fields that Run reads. Run settles
 * the CSV file, the content and the number of levels first, then plays the runs one after another
 * or spread over processes, and hands each run's levels to a BalanceReport. Both ways use the same
 * seeds and the same `play` function. A progress bar shares standard output with the report, so it
 * is cleared before the first line of the report.
 */
#include "app/commands/BalanceCommand.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/CommandLineNumbers.h"
#include "app/ContentLocation.h"
#include "app/RunFailure.h"
#include "app/balance/BalanceReport.h"
#include "app/balance/AutoplayRun.h"
#include "app/balance/ParallelRuns.h"
#include "authoring/ContentLibrary.h"
#include "game/flow/LevelsManager.h"

namespace app {
namespace {

/// "[#####.....]  37/130 levels" on one line that redraws itself; only on a terminal.
class ProgressBar {
public:
    // The terminal test looks at standard output whatever `out` is, so the bar is meant to be
    // given std::cout, as Run does.
    ProgressBar(std::ostream& out, int total) : _out(out), _total(total), _shown(isatty(STDOUT_FILENO) != 0) {}

    void Step() {
        ++_done;
        // A total of 0, which comes about when the content yields no levels, would divide by zero
        // below.
        if (!_shown || _total <= 0) return;
        constexpr int kWidth = 30;
        // Multiplied before dividing, as whole division would otherwise give 0 until the end: 37
        // of 130 is 1110 / 130 = 8 marks of 30. Steps must not exceed the total, or the length of
        // the dotted part turns negative and becomes huge in the cast.
        const int filled = _done * kWidth / _total;
        // The carriage return draws over the previous bar, and since no newline is written the
        // flush is what makes the bar appear at once.
        _out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << _done << '/' << _total
             << " levels" << std::flush;
    }
    /// Clears the bar before the report is printed.
    void Clear() {
        if (_shown) _out << "\r\033[K" << std::flush;
    }

private:
    std::ostream& _out;
    int _total;
    bool _shown;
    int _done = 0;
};

/// The content's levels in play order (the list repeats after the last); none when the content
/// does not load, which the runs then report.
std::vector<std::string> ContentLevelNames(const std::filesystem::path& contentDir) {
    engine::ContentReport problems;
    const std::shared_ptr<const authoring::ContentLibrary> content = authoring::LoadContent(contentDir, problems);
    std::vector<std::string> names;
    // Content that loaded with errors counts as none, so a partial list of levels does not reach
    // the report.
    if (!content || problems.HasErrors()) return names;
    for (const LevelTemplate& level : content->Levels()) names.push_back(level.id);
    return names;
}

}  // namespace

BalanceCommand::BalanceCommand(CLI::App& cli)
    : Subcommand(cli, "balance",
                 "Play a fresh install several times with the autoplay player and report per level how it went") {
    // The range starts at 1, so the field's initial 0 can only mean that the option was not given;
    // Run then fills in the content's own count.
    Command().add_option("--levels", _levels, "Levels to play in each run (default: every level of the content)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    Command().add_option("--runs", _runs, "Runs, each from a fresh install with its own seed")
        ->type_name("R")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    Command().add_option("--skill", _skill, "The autoplay player's skill, 0 to 1")
        ->type_name("S")
        ->check(CLI::Range(0.0f, 1.0f))
        ->capture_default_str();
    Command().add_option("--seed", _firstSeed, "Seed of the first run; run i plays seed FIRST + i")
        ->type_name("FIRST")
        ->capture_default_str()
        ->check(UnsignedWholeNumber());
    Command().add_option("--jobs", _jobs, "Runs played at once, each in its own process; the report is the same")
        ->type_name("N")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    Command().add_option("--csv", _csv, "Also write the report as CSV to this file")->type_name("FILE");
    Command().add_option("--content", _contentDir, "Content directory (default: the game's own, found beside it)")
        ->type_name("DIR");
}

ExitCode BalanceCommand::Run() {
    return ReportingFailures(std::cerr, [&] {
        // Stays null when no CSV was asked for, which is what the end of Run tests.
        std::unique_ptr<std::ofstream> csv;
        if (!_csv.empty()) {
            // Opened before the first run so that a bad path fails at once and not after all the
            // playing. An existing file is emptied here, even if a later step fails.
            csv = std::make_unique<std::ofstream>(_csv, std::ios::trunc);
            if (!*csv) {
                throw RunFailure{ExitCode::BadInput,
                                 "cannot write the CSV to '" + _csv + "'; check that its folder exists and is writable"};
            }
        }
        const std::filesystem::path contentDir = ResolveContentDirectory(_contentDir);
        const std::vector<std::string> names = ContentLevelNames(contentDir);
        // Stored back in the field so that the report, the bar, the runs and the headline all use
        // the same number.
        if (_levels <= 0) _levels = static_cast<int>(names.size());
        balance::BalanceReport report(names, _levels, _runs);
        ProgressBar progress(std::cout, _levels * _runs);
        AutoplayOptions autoplay;
        autoplay.skill = _skill;
        // Captures the content directory and the options by reference, so it must not be called
        // after this block has ended.
        const balance::SeededRun play = [&](std::uint64_t seed, const auto& onLevel) {
            balance::AutoplayRun(contentDir, seed, autoplay, std::cerr).Play(_levels, onLevel);
        };
        std::vector<std::uint64_t> seeds;
        // Seeds follow one another: a first seed of 5 and 3 runs give 5, 6 and 7.
        for (int run = 0; run < _runs; ++run) seeds.push_back(_firstSeed + static_cast<std::uint64_t>(run));
        if (_jobs <= 1) {
            for (const std::uint64_t seed : seeds) {
                // Collected per run, because AddRun takes the levels of one whole run together.
                std::vector<balance::PlayedLevel> played;
                play(seed, [&](const balance::PlayedLevel& level) {
                    played.push_back(level);
                    progress.Step();
                });
                report.AddRun(played);
            }
        } else {
            // The callback just moves the bar; the report is filled by this loop, from the levels
            // that PlayInProcesses returns.
            for (const auto& played : balance::PlayInProcesses(seeds, _jobs, play, [&progress] { progress.Step(); })) {
                report.AddRun(played);
            }
        }
        // Without this the headline would be written on the same line as the bar.
        progress.Clear();
        std::cout << "Balance: " << _levels << " levels, " << _runs << " runs at skill " << _skill << " (seeds "
                  << _firstSeed << " to " << _firstSeed + static_cast<std::uint64_t>(_runs) - 1 << ", content "
                  << contentDir.string() << ")\n";
        report.PrintTable(std::cout);
        report.PrintDifficultyRule(std::cout);
        if (csv) {
            report.WriteCsv(*csv);
            // The stream buffers what it is given, so a full disk may show only when the data is
            // written out. Flushing here lets that end in a failure and not in Success. The tables
            // are already printed by then and are not lost.
            if (!csv->flush()) {
                throw RunFailure{ExitCode::Failure,
                                 "writing the CSV to '" + _csv + "' failed; check the free space and the permissions there"};
            }
        }
        return ExitCode::Success;
    });
}

}  // namespace app
