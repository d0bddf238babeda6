#pragma once
// Checks the store's write-ahead log ("<file>-wal") before SQLite opens it. SQLite reads a log
// only up to its first frame that fails its checksum and drops a log whose header is damaged,
// without a word: committed values would silently be gone. A log torn at its end is normal
// after a kill (the write in flight) and is not damage.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// What is wrong with the write-ahead log of `storeFile`, or nothing when it is sound, empty or
/// absent.
[[nodiscard]] std::optional<std::string> FindWriteAheadLogDamage(const std::filesystem::path& storeFile);

}  // namespace engine
