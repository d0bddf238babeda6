/*
 * Installs a log sink that appends each message to the file and repeats warnings and errors on the
 * other stream. The sink captures this object, so the object must stay put and the error stream
 * must outlive it.
 */
#include "app/LogFile.h"

#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"

namespace app {
namespace {

std::string_view LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info: return "info";
        case engine::LogLevel::Warning: return "warning";
        case engine::LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& file, std::ostream& errors) : _file(file, std::ios::app), _errors(errors) {
    if (!_file) throw std::runtime_error("cannot open the log file '" + file.string() + "' for writing");
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        _file << LevelName(level) << ": " << message << '\n' << std::flush;
        if (level != engine::LogLevel::Info) _errors << "passing-lane: " << LevelName(level) << ": " << message << '\n';
    });
}

// Runs before _file is destroyed, so the sink is gone by the time the file closes.
LogFile::~LogFile() { engine::Log::SetSink({}); }

}  // namespace app
