#pragma once
// The game's persistent key-value store: 32-bit integers and strings under text keys, kept in one
// SQLite file. Every set is committed to disk before it returns, so progress survives a crash or
// a killed process at any moment.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Event.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreError.h"
#include "engine/store/StoreLock.h"

namespace engine {

static_assert(sizeof(int) == 4, "stored integers are 32-bit");

/// A value as written: an integer or a string.
using PrefValue = std::variant<int, std::string>;

class Prefs {
public:
    using WarningSink = std::function<void(const std::string&)>;

    /// Opens the store in `file`, creating it and its directories when absent. A damaged file is
    /// moved aside (see QuarantineStore), reported through `warn` (default: the engine log) and a
    /// fresh store starts. Throws StoreLockedError when another process has the store open, and
    /// StoreError for any other failure.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file, const WarningSink& warn = {});

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The integer under `key`; `defaultValue` when the key is absent or holds a string.
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    /// Stores an integer under `key`, replacing a value of either type; durable on return.
    void SetInt(const std::string& key, int value);

    /// The string under `key`; `defaultValue` when the key is absent or holds an integer.
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Stores a string under `key`, replacing a value of either type; durable on return.
    void SetString(const std::string& key, const std::string& value);

    /// True when `key` holds a value of either type.
    [[nodiscard]] bool HasKey(const std::string& key) const;

    /// Raised after each set has been committed, with the key and the value written.
    Event<const std::string&, const PrefValue&> OnWritten;

private:
    Prefs(const std::filesystem::path& file, const WarningSink& warn);

    StoreLock _lock;
    SqliteConnection _connection;
    // Reading runs a prepared statement, which changes its state but not the store's.
    mutable SqliteStatement _readInt;
    mutable SqliteStatement _readString;
    mutable SqliteStatement _hasKey;
    SqliteStatement _writeInt;
    SqliteStatement _writeString;
};

}  // namespace engine
