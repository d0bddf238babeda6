/*
 * Compares two number writers, the printf-based one and std::to_chars, by the exact text they
 * produce for floats and doubles. FromPrintf and FromToChars wrap one writer each and return a
 * string; the tests feed both the same value, first from a table of awkward numbers, then from
 * random bits with a fixed seed.
 */
#include "engine/core/ShortestNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <class Number>
std::string FromPrintf(Number value) {
    // The writer returns the end of its text, so the string is built from two pointers and needs
    // no terminator.
    char text[engine::kShortestNumberChars];
    return std::string(text, engine::detail::WriteShortestFromPrintf(text, value));
}

template <class Number>
std::string FromToChars(Number value) {
    char text[engine::kShortestNumberChars];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The browser build writes numbers with the printf-based writer: its text must be the standard
// library's, character for character, or traces and stored values would differ between builds.
TEST(ShortestNumber, PrintfWriterMatchesToCharsOnTheHardCases) {
    const double cases[] = {0.0, -0.0, 1.0, -1.5, 0.1, 0.3, 1e-4, 1.5e-3, 0.001, 123456.0, 1e5, 1e15, 1e16,
                            1e21, 1e22, 12345678.0, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 2.5e-7,
                            100.0, 0.5, 6.02214076e23, 9007199254740993.0, -22531205120.0};
    for (const double value : cases) {
        EXPECT_EQ(FromPrintf(value), FromToChars(value)) << "double " << value;
        // Converting a double beyond float's range is undefined behaviour, so
        // 1.7976931348623157e308 is compared as a double only.
        if (std::abs(value) > std::numeric_limits<float>::max()) continue;  // no float holds it
        const auto single = static_cast<float>(value);
        EXPECT_EQ(FromPrintf(single), FromToChars(single)) << "float " << single;
    }
    EXPECT_EQ(FromPrintf(std::numeric_limits<float>::max()), FromToChars(std::numeric_limits<float>::max()));
    EXPECT_EQ(FromPrintf(std::numeric_limits<float>::denorm_min()),
              FromToChars(std::numeric_limits<float>::denorm_min()));
    // The comparison is between texts, so NaN can be checked too, although NaN does not equal
    // itself as a number.
    for (const double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(FromPrintf(special), FromToChars(special));
        EXPECT_EQ(FromPrintf(static_cast<float>(special)), FromToChars(static_cast<float>(special)));
    }
}

TEST(ShortestNumber, PrintfWriterMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        // The low 32 bits of a draw can form any float, subnormals, infinities and NaNs included.
        const auto pattern = static_cast<std::uint32_t>(bits());
        float single;
        // Copying the bytes keeps the bit pattern; a cast would convert the integer's value
        // instead.
        std::memcpy(&single, &pattern, sizeof single);
        // The message gives the bits because a printed decimal may be too short to identify the
        // failing value.
        ASSERT_EQ(FromPrintf(single), FromToChars(single)) << "float bits " << pattern;

        const std::uint64_t wide = bits();
        double value;
        std::memcpy(&value, &wide, sizeof value);
        ASSERT_EQ(FromPrintf(value), FromToChars(value)) << "double bits " << wide;
    }
}

}  // namespace
