// passing-lane: the game's executable. Plays the game (in a window, or headless: scripted drives and
// traces) and runs the tools around it, each a subcommand.

#include <array>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/commands/CheckContentCommand.h"
#include "app/commands/PlayCommand.h"
#ifdef PL_WITH_TOOLS
#include "app/commands/BalanceCommand.h"
#include "app/commands/BenchCommand.h"
#include "app/commands/PreviewCommand.h"
#include "app/commands/SoakCommand.h"
#endif
#ifdef PL_WITH_WINDOW
#include "app/ContentLocation.h"
#include "app/WindowModule.h"
#endif

namespace {

#ifdef PL_WITH_WINDOW
app::ExitCode PlayInWindow(const app::WindowedOptions& options, std::ostream& out, std::ostream& errors) {
    const auto candidates = app::WindowModuleCandidates(app::ExecutableDirectory(), PL_INSTALLED_WINDOW_MODULE_DIR);
    return app::RunWindowModule(candidates, options, out, errors);
}
#endif

int CommandLineError(const CLI::App& cli, const CLI::ParseError& error) {
    // Help goes to standard output with 0; every other parse error is a usage error.
    const int code = cli.exit(error);
    return code == 0 ? 0 : app::ToInt(app::ExitCode::BadInput);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Passing Lane: drive a two-lane road, hold to overtake, let go to return.", "passing-lane"};
    app::PlayCommand play(cli);
#ifdef PL_WITH_WINDOW
    play.SetWindowedRun(&PlayInWindow);
#endif
    app::CheckContentCommand checkContent(cli);
#ifdef PL_WITH_TOOLS
    app::BalanceCommand balance(cli);
    app::BenchCommand bench(cli);
    app::PreviewCommand preview(cli);
    app::SoakCommand soak(cli);
    const std::array<app::Subcommand*, 5> subcommands{&checkContent, &balance, &bench, &preview, &soak};
#else
    // The browser build's command line (under node) has no tools: they are desktop-only.
    const std::array<app::Subcommand*, 1> subcommands{&checkContent};
#endif

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return CommandLineError(cli, error);
    }

    for (app::Subcommand* subcommand : subcommands) {
        if (subcommand->Chosen()) return app::ToInt(subcommand->Run());
    }
    return app::ToInt(play.Run());
}
