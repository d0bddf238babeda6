#pragma once
// Keeps a second game process away from a store in use. SQLite's own locks would only make the
// second process wait and then fail somewhere mid-game; this fails at open with a clear message.

#include <filesystem>

namespace engine {

class StoreLock {
public:
    /// Takes an exclusive lock on "<storeFile>.lock" without waiting, creating that file if needed;
    /// throws StoreLockedError when another process holds it, StoreError when it cannot be taken.
    explicit StoreLock(const std::filesystem::path& storeFile);
    ~StoreLock();

    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int _fd;
};

}  // namespace engine
