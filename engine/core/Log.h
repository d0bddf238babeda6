#pragma once
// The engine's log. Messages go to a sink (standard error by default) that the application may
// replace, e.g. to write a log file in the data directory.

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Replaces the sink; an empty sink restores standard error.
    static void SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
