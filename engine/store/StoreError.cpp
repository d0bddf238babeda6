/*
 * Builds the messages of the store's exceptions, each starting with the store file's path.
 */
#include "engine/store/StoreError.h"

#include <string>

namespace engine {

namespace {
std::string Describe(const std::filesystem::path& file, std::string_view problem) {
    return "prefs store '" + file.string() + "': " + std::string(problem);
}
}  // namespace

// Extended SQLite codes carry the primary code in their low byte, so the mask turns 266
// (SQLITE_IOERR_READ) into 10 (SQLITE_IOERR).
StoreError::StoreError(const std::filesystem::path& file, std::string_view problem, int sqliteCode)
    : std::runtime_error(Describe(file, problem)), _sqliteCode(sqliteCode & 0xff) {}

StoreLockedError::StoreLockedError(const std::filesystem::path& file)
    : std::runtime_error(Describe(file,
                                  "in use: another Passing Lane is running with the same data directory. "
                                  "Quit it, or start this one with a different data directory.")) {}

}  // namespace engine
