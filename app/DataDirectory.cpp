/*
 * Picks, creates and cleans up the directory for a run's data. The constructor leaves an existing
 * directory behind Path() or throws; the destructor deletes only a directory made here, so one the
 * user chose keeps its contents.
 */
#include "app/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace app {
namespace {

std::filesystem::path MakeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "passing-lane-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and pattern
    // holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary data directory from '" + pattern + "': " +
                                 std::strerror(errno) + "; pass one with --data-dir");
    }
    return pattern;
}

}  // namespace

std::filesystem::path UserDataDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "passing-lane";
    }
    // An empty home counts as unset, since it would give a path relative to the working directory.
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "passing-lane";
    return {};
}

DataDirectory::DataDirectory(const std::optional<std::filesystem::path>& chosen)
    : _path(chosen ? *chosen : MakeTemporaryDirectory()), _isTemporary(!chosen) {
    std::error_code error;
    // A directory that exists already is no error here, so the fresh temporary one passes too.
    std::filesystem::create_directories(_path, error);
    if (error) {
        throw std::runtime_error("cannot create the data directory '" + _path.string() + "': " + error.message());
    }
}

DataDirectory::~DataDirectory() {
    if (!_isTemporary) return;
    std::error_code ignored;  // a leftover temporary directory harms nothing
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace app
