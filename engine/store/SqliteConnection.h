#pragma once
// One open SQLite database file. Every failure becomes a StoreError naming the file.

#include <filesystem>
#include <string_view>

struct sqlite3;

namespace engine {

class SqliteConnection {
public:
    /// Opens the database file, creating it when absent. A busy database is waited on for at most
    /// kBusyTimeoutMs, then the statement fails instead of hanging.
    explicit SqliteConnection(std::filesystem::path file);
    ~SqliteConnection();

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&&) = delete;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    static constexpr int kBusyTimeoutMs = 2000;

    /// Runs SQL that yields no rows we need; `action` names it in the error ("create the table").
    void Execute(const char* sql, std::string_view action);

    /// Leaves the write-ahead log alone at close: no checkpoint into the file, no deletion.
    void KeepLogOnClose();

    /// Throws the StoreError for SQLite result `code` while trying to `action`.
    [[noreturn]] void Fail(std::string_view action, int code) const;

    [[nodiscard]] sqlite3* Handle() const { return _db; }
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    sqlite3* _db = nullptr;
};

}  // namespace engine
