#pragma once
// `passing-lane check-content [DIR]`: the content checks the game runs at start-up, on their own.

#include <filesystem>
#include <ostream>

#include "app/ExitCode.h"

namespace app {

/// Loads every file under `directory` as the game does. Each problem goes to `errors` on its own
/// line; a clean result says so on `out`. Success when clean, BadInput otherwise.
[[nodiscard]] ExitCode CheckContent(const std::filesystem::path& directory, std::ostream& out, std::ostream& errors);

}  // namespace app
