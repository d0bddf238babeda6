#include "engine/store/SqliteConnection.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "engine/store/StoreError.h"

namespace engine {

namespace {
std::string_view AdviceFor(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "Another program has the file open; close it and try again.";
        case SQLITE_FULL: return "The disk is full; free some space and try again.";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "The file is damaged; it is moved aside when the store is next opened.";
        default: return "Check that the data directory and the file are writable.";
    }
}

// The game's stores hold a few kilobytes each, so a connection sets no page cache aside up front
// (SQLite's default is twenty pages for every connection, about 85 KB): it allocates each page as
// it reads it.
void ReserveNoPageCacheUpFront() {
    // Takes effect only before SQLite initialises itself, at the first connection.
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

}  // namespace

SqliteConnection::SqliteConnection(std::filesystem::path file) : _file(std::move(file)) {
    ReserveNoPageCacheUpFront();
    const int opened = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open still hands back a handle, which carries the message and must be closed.
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(opened);
        sqlite3_close_v2(_db);
        throw StoreError(_file, "cannot open: " + message + ". " + std::string(AdviceFor(opened)), opened);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(_db); }

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : _file(std::move(other._file)), _db(std::exchange(other._db, nullptr)) {}

void SqliteConnection::Execute(const char* sql, std::string_view action) {
    const int result = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) Fail(action, result);
}

void SqliteConnection::KeepLogOnClose() {
    const int result = sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (result != SQLITE_OK) Fail("keep the log at close", result);
}

void SqliteConnection::Fail(std::string_view action, int code) const {
    throw StoreError(_file,
                     "cannot " + std::string(action) + ": " + sqlite3_errmsg(_db) + ". " +
                         std::string(AdviceFor(code)),
                     code);
}

}  // namespace engine
