/*
 * Gives text to engine::ReadNumber and checks both of its results: the returned pointer, which
 * marks where reading stopped or is null on refusal, and the number written through the reference.
 * The second test closes the loop by reading back what WriteShortestNumber wrote.
 */
#include "engine/core/ReadNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/core/ShortestNumber.h"

namespace {

struct ReadCase {
    std::string_view text;
    double value;  // what a double reads
    int consumed;  // -1: refused
};

TEST(ReadNumber, ReadsDecimalsAndRefusesWhatFromCharsRefuses) {
    const ReadCase cases[] = {
        {"1.5", 1.5, 3},      {"-2e3 rest", -2000.0, 4}, {"0.1 0.2", 0.1, 3}, {"7", 7.0, 1},
        {"", 0.0, -1},        {" 1", 0.0, -1},           {"+1", 0.0, -1},     {"0x10", 0.0, -1},
        {"-0X1p3", 0.0, -1},  {"abc", 0.0, -1},          {"1e999", 0.0, -1},  {"-", 0.0, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No case reads -99, so a value left alone can be told from one set to 0.
        double value = -99.0;
        const char* end = engine::ReadNumber(c.text.data(), c.text.data() + c.text.size(), value);
        if (c.consumed < 0) {
            EXPECT_EQ(end, nullptr);
            EXPECT_EQ(value, -99.0) << "a refused text leaves the value alone";
        } else {
            ASSERT_NE(end, nullptr);
            // For "-2e3 rest" reading stops at the space, 4 characters in.
            EXPECT_EQ(end - c.text.data(), c.consumed);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ReadNumber, FloatsOutOfTheirRangeAreRefusedAndShortestTextReadsBackExactly) {
    float value = 0.0f;
    // A double could hold 3.5e38, but the largest float is about 3.4028235e38.
    const std::string_view tooLarge = "3.5e38";
    EXPECT_EQ(engine::ReadNumber(tooLarge.data(), tooLarge.data() + tooLarge.size(), value), nullptr);
    for (const float written : {0.1f, 1.3f, 123.456f, 1e-7f, 3.4028235e38f, -0.0f}) {
        char text[engine::kShortestNumberChars];
        const char* end = engine::WriteShortestNumber(text, written);
        float read = 1.0f;
        EXPECT_EQ(engine::ReadNumber(text, end, read), end);
        EXPECT_EQ(read, written);
        // -0.0f equals 0.0f, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(written));
    }
}

}  // namespace
