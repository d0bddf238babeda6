#pragma once
// Local date-times in the form the persistent store keeps them: the decimal text of the count of
// 100-nanosecond ticks from 0001-01-01 00:00:00 (proleptic Gregorian calendar). The two top bits
// of the 64-bit count are reserved for a time-zone marking; local times carry none, so they are 0.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

using DateTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using LocalTicks = std::chrono::local_time<DateTicks>;

/// E.g. 2024-03-10 12:00:00 as "638456688000000000". `time` must lie in years 1 to 9999.
[[nodiscard]] std::string FormatDateTicks(LocalTicks time);
/// The local date-time written in `text`; nullopt unless `text` is a whole decimal count (no sign,
/// space or suffix) of a time in years 1 to 9999 without a time-zone marking.
[[nodiscard]] std::optional<LocalTicks> ParseDateTicks(std::string_view text);
