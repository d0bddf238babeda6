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
        if (std::abs(value) > std::numeric_limits<float>::max()) continue;  // no float holds it
        const auto single = static_cast<float>(value);
        EXPECT_EQ(FromPrintf(single), FromToChars(single)) << "float " << single;
    }
    EXPECT_EQ(FromPrintf(std::numeric_limits<float>::max()), FromToChars(std::numeric_limits<float>::max()));
    EXPECT_EQ(FromPrintf(std::numeric_limits<float>::denorm_min()),
              FromToChars(std::numeric_limits<float>::denorm_min()));
    for (const double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(FromPrintf(special), FromToChars(special));
        EXPECT_EQ(FromPrintf(static_cast<float>(special)), FromToChars(static_cast<float>(special)));
    }
}

TEST(ShortestNumber, PrintfWriterMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const auto pattern = static_cast<std::uint32_t>(bits());
        float single;
        std::memcpy(&single, &pattern, sizeof single);
        ASSERT_EQ(FromPrintf(single), FromToChars(single)) << "float bits " << pattern;

        const std::uint64_t wide = bits();
        double value;
        std::memcpy(&value, &wide, sizeof value);
        ASSERT_EQ(FromPrintf(value), FromToChars(value)) << "double bits " << wide;
    }
}

// The browser build reads numbers with the C library's reader: it must take exactly what
// std::from_chars takes, and stop where it stops.
template <class Number>
void ExpectReadsAsFromChars(const char* text) {
    const char* end = text + std::strlen(text);
    Number expected = -7;
    const std::from_chars_result standard = std::from_chars(text, end, expected);
    Number value = -7;
    const char* read = engine::detail::ReadNumberFromCLibrary(text, end, value);
    if (standard.ec == std::errc::invalid_argument) {
        EXPECT_EQ(read, nullptr) << '"' << text << '"';
    } else if (standard.ec == std::errc{}) {
        ASSERT_NE(read, nullptr) << '"' << text << '"';
        EXPECT_EQ(read, standard.ptr) << '"' << text << '"';
        EXPECT_EQ(value, expected) << '"' << text << '"';
    }
}

TEST(ShortestNumber, CLibraryReaderReadsWhatFromCharsReads) {
    const char* const cases[] = {"0",  "-1.5", "0.1",   "1e5", "2.5E-7", "12 34", "1e",   "1e+",  ".5",
                                 "5.", "-.5",  "+1",    " 1",  "",       "-",     ".",    "abc",  "1.2.3",
                                 "7x", "3e+38", "1e99", "-0",  "1e400",  "0.016666666666666666"};
    for (const char* text : cases) {
        ExpectReadsAsFromChars<float>(text);
        ExpectReadsAsFromChars<double>(text);
    }
}

}  // namespace
