#pragma once
// A statement prepared once and run many times with bound parameters. Each run resets the
// statement and clears its bindings afterwards, so no read transaction outlives the call.

#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteConnection;

class SqliteStatement {
public:
    /// Prepares `sql`; the literal `action` names what it does in errors ("read a value").
    SqliteStatement(SqliteConnection& connection, const char* sql, const char* action);
    ~SqliteStatement();

    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Binds parameter `index` (1-based); the text must stay alive until the next run ends.
    void BindText(int index, std::string_view text);
    void BindInt(int index, int value);

    /// Runs a statement that yields no rows.
    void Run();
    /// Runs and tells whether there was a row.
    bool HasRow();
    /// Runs and returns the first column of the first row, or nothing when there was no row.
    std::optional<int> FirstInt();
    std::optional<std::string> FirstText();

private:
    class RunScope;

    [[noreturn]] void Fail(int code) const;

    SqliteConnection& _connection;
    const char* _action;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace engine
