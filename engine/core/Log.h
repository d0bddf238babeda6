#pragma once
// The engine's log. Messages go to a sink (standard error by default) that the application may
// replace, e.g. to write a log file in the data directory.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Text from outside the game (the network, a file) as a quoted literal for a message: quotes,
    /// backslashes and every byte outside printable ASCII are escaped, so the text can neither
    /// break a log line nor pass for one.
    [[nodiscard]] static std::string Quoted(std::string_view text);

    /// Replaces the sink; an empty sink restores standard error.
    static void SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
