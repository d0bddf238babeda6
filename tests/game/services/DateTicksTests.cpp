/*
 * Checks that local times are written as a decimal count of ticks since year 1 and read back
 * exactly, and that other text yields no value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/services/DateTicks.h"

namespace {

using namespace std::chrono;

TEST(DateTicks, WritesTicksSinceYearOneAndReadsThemBack) {
    struct Case {
        LocalTicks time;
        const char* text;
    };
    // A day has 864000000000 ticks, so the 3652059 days before year 10000 make
    // 3155378976000000000; the last case is one less.
    const std::vector<Case> cases = {
        {local_days{year{1} / 1 / 1}, "0"},
        {local_days{year{2024} / 3 / 10} + hours{12}, "638456688000000000"},
        {local_days{year{10000} / 1 / 1} - DateTicks{1}, "3155378975999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTicks(c.time), c.text);
        EXPECT_EQ(ParseDateTicks(c.text), c.time) << c.text;
    }
}

TEST(DateTicks, RejectsAnythingButAPlainCountOfADateInRange) {
    // The last value is the valid noon count plus 2^62.
    for (const char* text : {"", "noon", "-1", "+638456688000000000", " 638456688000000000", "638456688000000000 ",
                             "638456688000000000.0", "3155378976000000000", "99999999999999999999",
                             "5250142706427387904"}) {
        EXPECT_EQ(ParseDateTicks(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
