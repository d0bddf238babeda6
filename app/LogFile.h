#pragma once
// Sends the engine's log to a file in the data directory for as long as it lives; warnings and
// errors also go to standard error, where the person running the game sees them.

#include <filesystem>
#include <fstream>
#include <ostream>

namespace app {

class LogFile {
public:
    /// Throws std::runtime_error when the file cannot be opened.
    LogFile(const std::filesystem::path& file, std::ostream& errors);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    /// Gives the log back to standard error.
    ~LogFile();

private:
    std::ofstream _file;
    std::ostream& _errors;
};

}  // namespace app
