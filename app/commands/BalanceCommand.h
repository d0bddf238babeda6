#pragma once
// `passing-lane balance [--levels N] [--runs R] [--skill S] [--seed FIRST] [--jobs J] [--csv FILE]`:
// plays a fresh install R times with the autoplay player, seeds FIRST to FIRST + R − 1, through N
// levels (every level of the content by default), J runs at a time, and prints per level how it
// went and whether the difficulty rule holds.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/commands/Subcommand.h"

namespace app {

class BalanceCommand final : public Subcommand {
public:
    explicit BalanceCommand(CLI::App& cli);
    [[nodiscard]] ExitCode Run() override;

private:
    std::optional<std::string> _contentDir;
    int _levels = 0;
    int _runs = 10;
    float _skill = 1.0f;
    std::uint64_t _firstSeed = 1;
    int _jobs = 1;
    std::string _csv;
};

}  // namespace app
