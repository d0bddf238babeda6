#pragma once
// Failures of the persistent store. Both name the store file; neither is ever swallowed, because a
// write that did not happen must not look like one that did.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

class StoreError : public std::runtime_error {
public:
    /// `problem` says what failed and what to do; `sqliteCode` is SQLite's result code, 0 when the
    /// failure is not SQLite's (a directory that cannot be made, a file that cannot be moved).
    StoreError(const std::filesystem::path& file, std::string_view problem, int sqliteCode = 0);

    /// SQLite's primary result code (SQLITE_CORRUPT, SQLITE_FULL, ...), or 0.
    [[nodiscard]] int SqliteCode() const { return _sqliteCode; }

private:
    int _sqliteCode;
};

/// Another process has the same store open.
class StoreLockedError : public std::runtime_error {
public:
    explicit StoreLockedError(const std::filesystem::path& file);
};

}  // namespace engine
