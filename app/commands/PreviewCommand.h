#pragma once
// `passing-lane preview LEVEL [--out FILE.png|.svg] [--seed N] [--content DIR]`: a top view of a
// level's road with its start, target, stop point and finish, the traffic rows the game lays out
// for that seed, and a distance scale.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/commands/Subcommand.h"

namespace app {

class PreviewCommand final : public Subcommand {
public:
    explicit PreviewCommand(CLI::App& cli);
    [[nodiscard]] ExitCode Run() override;

private:
    std::string _level;
    std::filesystem::path _out;
    std::uint64_t _seed = 1;
    std::optional<std::string> _content;
};

}  // namespace app
