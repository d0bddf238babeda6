/*
 * Routes log messages: Write hands each one to the installed sink, or prints it to standard error
 * when none is set. Quoted is a separate step that callers apply to text before putting it into a
 * message.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so logging also works during static
// initialisation.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}
}  // namespace

std::string Log::Quoted(std::string_view text) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, 0xe9 would be negative and the shift below would index wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte >= 0x7f) {
            quoted += "\\x";
            quoted += kHexDigits[byte >> 4];
            quoted += kHexDigits[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // The precision bounds the read, because a string_view need not be null-terminated.
    std::fprintf(stderr, "passing-lane: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine
