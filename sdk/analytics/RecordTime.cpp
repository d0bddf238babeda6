/*
 * Splits a local time into its calendar day and the time since that midnight, and prints both with
 * fixed widths.
 */
#include "sdk/analytics/RecordTime.h"

#include <cstdio>

namespace sdk {

std::string FormatRecordTime(LocalMilliseconds time) {
    // floor rounds down even before 1970, so the time of day is never negative: -1 ms gives
    // 1969-12-31T23:59:59.999.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<std::chrono::milliseconds> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace sdk
