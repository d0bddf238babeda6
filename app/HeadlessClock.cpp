/*
 * Reads a start time from text or from the machine and derives the run's current time from it. The
 * clock does not advance by itself: it adds the elapsed seconds last set to its fixed start, so
 * equal inputs give equal times.
 */
#include "app/HeadlessClock.h"

#include <cmath>
#include <ctime>

namespace app {
namespace {

// The number written in text[from, from + digits), or -1 when any of those is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t digits) {
    int value = 0;
    for (std::size_t i = from; i < from + digits; ++i) {
        // The caller has checked the length, so the index stays inside the text.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // A field with a non-digit arrives as -1 and fails here; for the year, the lower bound catches
    // it.
    if (year < kEarliestYear || year > kLatestYear || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Catches what the ranges above let through, such as month 0, month 13 or 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return std::chrono::local_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return std::chrono::local_days{date} + std::chrono::hours{local.tm_hour} + std::chrono::minutes{local.tm_min} +
           std::chrono::seconds{local.tm_sec};
}

std::chrono::local_seconds HeadlessClock::Now() const {
    return std::chrono::floor<std::chrono::seconds>(NowMilliseconds());
}

sdk::LocalMilliseconds HeadlessClock::NowMilliseconds() const {
    // Rounds to the nearest millisecond: 0.9996 s becomes 1000 ms, so Now already reads one second
    // later.
    return _start + std::chrono::milliseconds{std::llround(_elapsedSeconds * 1000.0)};
}

}  // namespace app
