#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/QuarantineStore.h"
#include "engine/store/WriteAheadLog.h"

namespace engine {

namespace {
// The type column and the check keep every row readable as exactly one 32-bit integer or one text.
constexpr const char* kCreateTable = R"sql(
    CREATE TABLE IF NOT EXISTS prefs (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL,
        value NOT NULL,
        CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
            OR (type = 'string' AND typeof(value) = 'text'))
    ) WITHOUT ROWID)sql";

void CreateParentDirectories(const std::filesystem::path& file) {
    if (!file.has_parent_path()) return;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw StoreError(file, "cannot create the directory '" + file.parent_path().string() + "': " +
                                   error.message() + ". Choose a data directory you can write to.");
    }
}

bool IsDamage(const StoreError& error) {
    return error.SqliteCode() == SQLITE_CORRUPT || error.SqliteCode() == SQLITE_NOTADB;
}

/// What is wrong with the existing store file or its log, or nothing when they are sound or absent.
std::optional<std::string> FindDamage(const std::filesystem::path& file) {
    if (std::optional<std::string> logDamage = FindWriteAheadLogDamage(file)) return logDamage;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    try {
        // Nothing is written while checking, and closing must neither fold the log into a damaged
        // file nor delete it, so the file and its log are moved aside exactly as found. SQLite may
        // add its rebuildable index (-shm) and an empty log, which then move aside with them.
        SqliteConnection probe(file);
        probe.KeepLogOnClose();
        SqliteStatement check(probe, "PRAGMA quick_check", "check the file");
        const std::string verdict = check.FirstText().value_or("no result");
        if (verdict != "ok") return verdict;
    } catch (const StoreError& error) {
        if (!IsDamage(error)) throw;
        return sqlite3_errstr(error.SqliteCode());
    }
    return std::nullopt;
}

SqliteConnection OpenSoundStore(const std::filesystem::path& file, const Prefs::WarningSink& warn) {
    if (const std::optional<std::string> damage = FindDamage(file)) {
        const std::filesystem::path aside = QuarantineStore(file, std::chrono::system_clock::now());
        warn("prefs store '" + file.string() + "' is damaged (" + *damage + "); it was moved to '" +
             aside.string() + "' and an empty store was started. The moved file keeps the old values.");
    }
    SqliteConnection connection(file);
    {
        SqliteStatement journal(connection, "PRAGMA journal_mode = WAL", "switch to write-ahead logging");
        const std::string mode = journal.FirstText().value_or("unknown");
        if (mode != "wal") {
            warn("prefs store '" + file.string() + "' cannot use write-ahead logging here and uses the '" + mode +
                 "' journal instead; writes stay durable but are slower.");
        }
    }
    connection.Execute("PRAGMA synchronous = FULL", "make every write durable");
    connection.Execute(kCreateTable, "create the table");
    // SQLite opens a file it may not write to for reading only; the first set would then fail
    // in the middle of the game.
    if (sqlite3_db_readonly(connection.Handle(), "main") == 1) {
        throw StoreError(file, "the file is read-only, so nothing the player earns could be saved; make it writable "
                               "(chmod u+w) or choose another data directory", SQLITE_READONLY);
    }
    return connection;
}

void LogWarning(const std::string& message) { Log::Warning(message); }
}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file, const WarningSink& warn) {
    CreateParentDirectories(file);
    return std::unique_ptr<Prefs>(new Prefs(file, warn ? warn : WarningSink(&LogWarning)));
}

Prefs::Prefs(const std::filesystem::path& file, const WarningSink& warn)
    : _lock(file),
      _connection(OpenSoundStore(file, warn)),
      _readInt(_connection, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", "read a value"),
      _readString(_connection, "SELECT value FROM prefs WHERE key = ?1 AND type = 'string'", "read a value"),
      _hasKey(_connection, "SELECT 1 FROM prefs WHERE key = ?1", "look up a key"),
      _typeOf(_connection, "SELECT type = 'int' FROM prefs WHERE key = ?1", "look up a key"),
      _writeInt(_connection, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'int', ?2)",
                "write a value"),
      _writeString(_connection, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'string', ?2)",
                   "write a value") {}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    _readInt.BindText(1, key);
    return _readInt.FirstInt().value_or(defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) {
    _writeInt.BindText(1, key);
    _writeInt.BindInt(2, value);
    _writeInt.Run();
    if (!OnWritten.IsEmpty()) OnWritten.Raise(key, PrefValue(value));
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    _readString.BindText(1, key);
    std::optional<std::string> value = _readString.FirstText();
    return value ? std::move(*value) : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    _writeString.BindText(1, key);
    _writeString.BindText(2, value);
    _writeString.Run();
    if (!OnWritten.IsEmpty()) OnWritten.Raise(key, PrefValue(value));
}

bool Prefs::HasKey(const std::string& key) const {
    _hasKey.BindText(1, key);
    return _hasKey.HasRow();
}

std::optional<PrefType> Prefs::TypeOf(const std::string& key) const {
    _typeOf.BindText(1, key);
    const std::optional<int> isInt = _typeOf.FirstInt();
    if (!isInt) return std::nullopt;
    return *isInt != 0 ? PrefType::Int : PrefType::String;
}

// Savepoints nest, and releasing the outermost one commits.
Prefs::Transaction::Transaction(Prefs& prefs) : _connection(prefs._connection) {
    _connection.Execute("SAVEPOINT grouped_sets", "begin a transaction");
}

Prefs::Transaction::~Transaction() {
    if (!_open) return;
    try {
        _connection.Execute("ROLLBACK TO grouped_sets", "undo an unfinished transaction");
        _connection.Execute("RELEASE grouped_sets", "undo an unfinished transaction");
    } catch (const StoreError& error) {
        // Reached while unwinding; the open statement is rolled back when the store closes.
        Log::Error(error.what());
    }
}

void Prefs::Transaction::Commit() {
    _open = false;
    try {
        _connection.Execute("RELEASE grouped_sets", "commit a transaction");
    } catch (const StoreError&) {
        // A commit that failed may leave the transaction open; nothing of it may stay.
        if (sqlite3_get_autocommit(_connection.Handle()) == 0) {
            sqlite3_exec(_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

}  // namespace engine
