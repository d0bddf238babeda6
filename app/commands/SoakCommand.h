#pragma once
// `passing-lane soak [--levels N] [--skill S] [--seed N]`: plays N levels of a fresh install in one
// process with the autoplay player and reports the levels finished, the warnings and errors the
// game reported, and the resident memory at the start, the middle and the end. It fails when a
// level is not finished or the game reported a problem.

#include <cstdint>
#include <optional>
#include <string>

#include "app/commands/Subcommand.h"

namespace app {

class SoakCommand final : public Subcommand {
public:
    explicit SoakCommand(CLI::App& cli);
    [[nodiscard]] ExitCode Run() override;

private:
    std::optional<std::string> _contentDir;
    int _levels = 150;
    float _skill = 1.0f;
    std::uint64_t _seed = 1;
};

}  // namespace app
