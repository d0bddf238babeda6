#pragma once
// The local wall clock of a headless run: the local date and time at start-up (--now, or the
// machine's) plus the unscaled time the run has gone for since. It is the game's LocalClock
// (retention counts days by it) and stamps the analytics and attribution records, so a run with
// --now repeats exactly.

#include <chrono>
#include <optional>
#include <string_view>

#include "game/services/LocalClock.h"
#include "sdk/analytics/RecordTime.h"

namespace app {

/// A local date and time (no time zone), to the second.
using LocalTime = std::chrono::local_seconds;

/// The years a run may start in: the stored first-run date and the records' stamps need a date
/// from the first year of the Unix epoch on, and a year to spare before the dates run out.
inline constexpr int kEarliestYear = 1970;
inline constexpr int kLatestYear = 9998;

/// Parses "YYYY-MM-DDTHH:MM:SS", e.g. "2024-03-01T09:30:00"; nullopt unless the text is exactly
/// that form and names a real date and time from kEarliestYear to kLatestYear.
[[nodiscard]] std::optional<LocalTime> ParseLocalTime(std::string_view text);
/// The machine's local date and time now.
[[nodiscard]] LocalTime CurrentLocalTime();

class HeadlessClock final : public ::LocalClock {
public:
    explicit HeadlessClock(LocalTime start) : _start(start) {}

    /// Start plus the elapsed run time, to the second (rounded down).
    [[nodiscard]] std::chrono::local_seconds Now() const override;
    /// Start plus the elapsed run time, to the millisecond.
    [[nodiscard]] sdk::LocalMilliseconds NowMilliseconds() const;
    /// NowMilliseconds as the SDKs take a clock; valid while this clock lives.
    [[nodiscard]] sdk::RecordClock RecordClock() const {
        return [this] { return NowMilliseconds(); };
    }
    /// Unscaled seconds since start; the runner sets it every frame.
    void SetElapsedSeconds(double seconds) { _elapsedSeconds = seconds; }

private:
    LocalTime _start;
    double _elapsedSeconds = 0.0;
};

}  // namespace app
