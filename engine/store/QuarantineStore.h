#pragma once
// Moving a damaged store out of the way, so a fresh one can start without destroying what the old
// file still holds.

#include <chrono>
#include <filesystem>

namespace engine {

/// Renames `file` and its "-wal" and "-shm" companions to "<file>.corrupt-YYYYMMDD-HHMMSS" (local
/// time of `now`; "-2", "-3", ... appended when that name is taken) and returns the new name of
/// `file`. Never replaces an existing file; throws StoreError when a rename fails.
std::filesystem::path QuarantineStore(const std::filesystem::path& file,
                                      std::chrono::system_clock::time_point now);

}  // namespace engine
