/*
 * Registers the `check-content` subcommand and, when it is chosen, hands the directory and the
 * table flag to CheckContent, whose exit code becomes the command's.
 */
#include "app/commands/CheckContentCommand.h"

#include <iostream>

#include "app/ContentCheck.h"
#include "app/ContentLocation.h"

namespace app {

CheckContentCommand::CheckContentCommand(CLI::App& cli)
    : Subcommand(cli, "check-content", "Check the content files as start-up does, and list every problem"),
      _directory(FindContent(ExecutableDirectory()).value_or("content")) {
    // _directory already holds its default here, so capture_default_str can show it in the help.
    Command().add_option("DIR", _directory, "Content directory")->capture_default_str();
    Command().add_flag("--levels", _levelTable,
                       "Also print a line per level: road length, target and stop with the road left beyond "
                       "them, tightest bend against the road's half-width");
}

ExitCode CheckContentCommand::Run() { return CheckContent(_directory, std::cout, std::cerr, _levelTable); }

}  // namespace app
