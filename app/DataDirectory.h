#pragma once
// Where a run keeps its store and log: the directory the user named, or a fresh temporary one
// that is removed with everything in it when the run is over.

#include <filesystem>
#include <optional>

namespace app {

/// Where the windowed game keeps its store and log for good: $XDG_DATA_HOME/passing-lane, or
/// ~/.local/share/passing-lane when that is unset or not absolute (as the XDG rules say). Empty
/// when neither variable helps.
[[nodiscard]] std::filesystem::path UserDataDirectory(const char* xdgDataHome, const char* home);

class DataDirectory {
public:
    /// Uses `chosen` (created when absent) or, without one, makes a fresh temporary directory.
    /// Throws std::runtime_error when the directory cannot be made.
    explicit DataDirectory(const std::optional<std::filesystem::path>& chosen);
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;
    ~DataDirectory();

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    bool _isTemporary;
};

}  // namespace app
