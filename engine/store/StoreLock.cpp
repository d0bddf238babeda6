/*
 * Holds an exclusive flock on a file beside the store for as long as the object lives.
 */
#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/store/StoreError.h"

namespace engine {

StoreLock::StoreLock(const std::filesystem::path& storeFile) {
    std::filesystem::path lockFile = storeFile;
    // Appended, not swapped for the extension: "prefs.db" gives "prefs.db.lock".
    lockFile += ".lock";
    _fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        throw StoreError(storeFile, "cannot create the lock file '" + lockFile.string() + "': " +
                                        std::strerror(errno) + ". Check that the data directory is writable.");
    }
    // The lock belongs to the open descriptor, so the kernel drops it when the process dies; a
    // leftover lock file blocks nobody.
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;

    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(_fd);
    if (error == EWOULDBLOCK) throw StoreLockedError(storeFile);
    throw StoreError(storeFile, "cannot lock '" + lockFile.string() + "': " + std::strerror(error) +
                                    ". Keep the data directory on a local disk.");
}

StoreLock::~StoreLock() { ::close(_fd); }

}  // namespace engine
