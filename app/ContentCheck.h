#pragma once
// `passing-lane check-content [DIR] [--levels]`: the content checks the game runs at start-up, on
// their own, and the level table designers read.

#include <filesystem>
#include <ostream>

#include "app/ExitCode.h"

namespace app {

/// Loads every file under `directory` as the game does. Each problem goes to `errors` on its own
/// line, and so does a warning for each level file that game.json does not list; a clean result
/// says so on `out`, followed by the level table when `levelTable` is set. Success when clean
/// (warnings allowed), BadInput otherwise.
[[nodiscard]] ExitCode CheckContent(const std::filesystem::path& directory, std::ostream& out, std::ostream& errors,
                                    bool levelTable = false);

}  // namespace app
