#pragma once
// A subcommand of passing-lane (`check-content`, ...): it adds itself and its options to the
// command line when constructed, and runs when the command line chose it. A new command is a new
// class plus a line in main.cpp.

#include <string>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"

namespace app {

class Subcommand {
public:
    Subcommand(CLI::App& cli, const std::string& name, const std::string& description)
        : _command(cli.add_subcommand(name, description)) {}
    virtual ~Subcommand() = default;
    Subcommand(const Subcommand&) = delete;
    Subcommand& operator=(const Subcommand&) = delete;

    [[nodiscard]] bool Chosen() const { return _command->parsed(); }
    /// Runs the command after a successful parse; the result is the process's exit code.
    [[nodiscard]] virtual ExitCode Run() = 0;

protected:
    [[nodiscard]] CLI::App& Command() { return *_command; }

private:
    CLI::App* _command;
};

}  // namespace app
