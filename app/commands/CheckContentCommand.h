#pragma once
// `passing-lane check-content [DIR] [--levels]`: the content checks the game runs at start-up, on their own.

#include <filesystem>

#include "app/commands/Subcommand.h"

namespace app {

class CheckContentCommand final : public Subcommand {
public:
    explicit CheckContentCommand(CLI::App& cli);
    [[nodiscard]] ExitCode Run() override;

private:
    std::filesystem::path _directory;
    bool _levelTable = false;
};

}  // namespace app
