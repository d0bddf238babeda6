#pragma once
// The game's persistent key-value store: 32-bit integers and strings under text keys, kept in one
// SQLite file. Every set is committed to disk before it returns, so progress survives a crash or
// a killed process at any moment; sets that only make sense together (a price and what it bought)
// are grouped in a Transaction and committed as one.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

enum class PrefType { Int, String };

class Prefs {
public:
    class Transaction;
    using WarningSink = std::function<void(const std::string&)>;

    /// Opens the store in `file`, creating it and its directories when absent. A damaged file is
    /// moved aside (see QuarantineStore), reported through `warn` (default: the engine log) and a
    /// fresh store starts. Throws StoreLockedError when another process has the store open, and
    /// StoreError for any other failure, a store that cannot be written to among them.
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
    /// The type of the value under `key`; nothing when the key is absent.
    [[nodiscard]] std::optional<PrefType> TypeOf(const std::string& key) const;

    /// Raised after each set, with the key and the value written: once it is committed, or inside
    /// a transaction as soon as it is made (so observers see the writes in the order made).
    Event<const std::string&, const PrefValue&> OnWritten;

private:
    Prefs(const std::filesystem::path& file, const WarningSink& warn);

    StoreLock _lock;
    SqliteConnection _connection;
    // Reading runs a prepared statement, which changes its state but not the store's.
    mutable SqliteStatement _readInt;
    mutable SqliteStatement _readString;
    mutable SqliteStatement _hasKey;
    mutable SqliteStatement _typeOf;
    SqliteStatement _writeInt;
    SqliteStatement _writeString;
};

/// Groups the sets made while it is open: they are stored together when the outermost open
/// transaction commits, or not at all (a kill before that, a failed commit, or a transaction that
/// ends without Commit). Reads in between see the new values. Transactions nest.
class Prefs::Transaction {
public:
    explicit Transaction(Prefs& prefs);
    /// Without a Commit, undoes every set made since the transaction began.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Ends the transaction; when it is the outermost, its sets are durable on return. Throws
    /// StoreError when the commit fails, and then nothing of it is stored.
    void Commit();

private:
    SqliteConnection& _connection;
    bool _open = true;
};

}  // namespace engine
