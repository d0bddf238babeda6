/*
 * Runs one prepared SQLite statement again and again. Parameters are bound first, then a run
 * method steps the statement inside a RunScope, whose destructor resets it and clears the
 * bindings. Values must therefore be bound anew before each run, and a result is copied out before
 * the scope ends. An unexpected SQLite result goes to the connection, which throws an error naming
 * this statement's action.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include "engine/store/SqliteConnection.h"

namespace engine {

/// Steps the statement once and resets it when the scope ends, even when reading throws.
class SqliteStatement::RunScope {
public:
    explicit RunScope(SqliteStatement& owner) : _owner(owner) {}
    ~RunScope() {
        // Reset returns the error of a failed step again; Step has already thrown it, so the
        // result is ignored here.
        sqlite3_reset(_owner._statement);
        sqlite3_clear_bindings(_owner._statement);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    /// True when a row is ready, false when the statement is done.
    bool Step() {
        const int result = sqlite3_step(_owner._statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        _owner.Fail(result);
    }

private:
    SqliteStatement& _owner;
};

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql, const char* action)
    : _connection(connection), _action(action) {
    const int result =
        sqlite3_prepare_v3(connection.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr);
    // A failed prepare leaves the handle null, so nothing leaks although a throwing constructor
    // skips the destructor.
    if (result != SQLITE_OK) Fail(result);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_statement); }

void SqliteStatement::BindText(int index, std::string_view text) {
    // A null data pointer would bind SQL NULL instead of empty text. SQLITE_STATIC makes SQLite
    // keep the caller's pointer without copying.
    const int result =
        sqlite3_bind_text64(_statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    if (result != SQLITE_OK) Fail(result);
}

void SqliteStatement::BindInt(int index, int value) {
    const int result = sqlite3_bind_int(_statement, index, value);
    if (result != SQLITE_OK) Fail(result);
}

void SqliteStatement::Run() {
    RunScope run(*this);
    // Steps to the end even if rows appear, since a statement stopped at a row has not finished
    // its work.
    while (run.Step()) {
    }
}

bool SqliteStatement::HasRow() {
    RunScope run(*this);
    return run.Step();
}

std::optional<int> SqliteStatement::FirstInt() {
    RunScope run(*this);
    if (!run.Step()) return std::nullopt;
    return sqlite3_column_int(_statement, 0);
}

std::optional<std::string> SqliteStatement::FirstText() {
    RunScope run(*this);
    if (!run.Step()) return std::nullopt;
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. A NULL
    // column gives a null pointer and 0 bytes, hence an empty string rather than nothing.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, 0));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(_statement, 0)));
}

void SqliteStatement::Fail(int code) const { _connection.Fail(_action, code); }

}  // namespace engine
