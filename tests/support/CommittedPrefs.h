#pragma once
// The store file read as another process would find it: only committed values. A value a game
// has set but not yet committed would be lost to a kill at that moment.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"

namespace testing_support {

inline std::optional<int> CommittedInt(const std::filesystem::path& storeFile, const std::string& key) {
    engine::SqliteConnection reader(storeFile);
    engine::SqliteStatement read(reader, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", "read a value");
    read.BindText(1, key);
    return read.FirstInt();
}

inline std::optional<std::string> CommittedString(const std::filesystem::path& storeFile, const std::string& key) {
    engine::SqliteConnection reader(storeFile);
    engine::SqliteStatement read(reader, "SELECT value FROM prefs WHERE key = ?1 AND type = 'string'",
                                 "read a value");
    read.BindText(1, key);
    return read.FirstText();
}

}  // namespace testing_support
