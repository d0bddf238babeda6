#pragma once
// The game's local wall clock: the local date and time at start-up plus the unscaled time the
// run has gone for since. Provided to the scene as a service, so that logic which counts days
// (retention) reads a clock that a headless run can set and that advances with its frames.

#include <chrono>
#include <optional>
#include <string_view>

namespace app {

/// A local date and time (no time zone), to the second.
using LocalTime = std::chrono::local_seconds;

/// Parses "YYYY-MM-DDTHH:MM:SS", e.g. "2024-03-01T09:30:00"; nullopt unless the text is exactly
/// that form and names a real date and time.
[[nodiscard]] std::optional<LocalTime> ParseLocalTime(std::string_view text);
/// The machine's local date and time now.
[[nodiscard]] LocalTime CurrentLocalTime();

class LocalClock {
public:
    explicit LocalClock(LocalTime start) : _start(start) {}

    /// The local time when the run began.
    [[nodiscard]] LocalTime Start() const { return _start; }
    /// Start plus the elapsed run time, to the millisecond.
    [[nodiscard]] std::chrono::local_time<std::chrono::milliseconds> Now() const;
    /// Unscaled seconds since start; the runner sets it every frame.
    void SetElapsedSeconds(double seconds) { _elapsedSeconds = seconds; }

private:
    LocalTime _start;
    double _elapsedSeconds = 0.0;
};

}  // namespace app
