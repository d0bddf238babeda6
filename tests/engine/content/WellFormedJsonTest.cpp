/*
 * Holds the quick JSON reader against nlohmann's general parser. For text it accepts, the quick
 * reader must give the same tree, down to the kind of each number; anything else it must decline
 * by returning no value. Fixed texts cover the edge cases, generated decimals cover rounding, and
 * the last test shows ParseJson still reading text that the quick reader declines.
 */
#include "engine/content/WellFormedJson.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/JsonNesting.h"

namespace engine {
namespace {

using nlohmann::json;

// The same tree with the same kinds of number: json's == takes 1 and 1.0 for equal, its text does not.
::testing::AssertionResult SameAsTheGeneralParser(const std::string& text) {
    // Declining is a failure here, even though it is a normal answer elsewhere, so callers must
    // pass text the quick reader is meant to take. The general parser throws on malformed text.
    const std::optional<json> read = ReadWellFormedJson(text, kMaxJsonNesting);
    if (!read) return ::testing::AssertionFailure() << "declined";
    const json parsed = json::parse(text);
    if (*read == parsed && read->dump() == parsed.dump()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << read->dump() << " against " << parsed.dump();
}

TEST(WellFormedJson, ReadsWhatTheGeneralParserReads) {
    const char* const texts[] = {
        R"({"name": "car", "wheels": [1, 2.5, -3, true, false, null], "nested": {"a": {"b": []}, "c": {}}})",
        " \t\r\n[ ]\n ",
        R"({"a": 1, "b": 2, "a": 3})",  // a repeated key keeps its last value
        R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude97", "a\u0000b"])",
        "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97 \x7F\"]",
        "[0, -0, 7, 120, -45, 0.1, -2.5e-3, 1E5, 6.02e+23, 1.7976931348623157e308, 2.2250738585072014e-308]",
        "[4e-320, 1e-400]",  // below the normal doubles, and below every double: 0
        // Quick where the digits and the power of ten are exact, strtod's own beyond that.
        "[9007199254740992e22, 9007199254740993e-22, 123.456e-20, 0.30000000000000004, -0.0, 1e0000005]",
        "[0.1000000000000000000001, 2.5e-23, 17e23, 1234567890123456789012345678901234567890]",
        // The widest integers, and the first ones past them, which become doubles.
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "3.25",
        R"("alone")",
    };
    for (const char* text : texts) {
        EXPECT_TRUE(SameAsTheGeneralParser(text)) << text;
    }
}

TEST(WellFormedJson, ConvertsDecimalsToTheSameDoubles) {
    // A fixed seed gives the generator the same stream on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Gives 1 to `most` random digits, leading zeros included. That is fine after the decimal
    // point, but the whole part needs the correction below.
    const auto digits = [&](int most) {
        std::string text(1 + random() % static_cast<unsigned>(most), '0');
        for (char& digit : text) digit = static_cast<char>('0' + random() % 10);
        return text;
    };
    // 200 arrays of 100 numbers make 20000 conversions; a failure prints the array it was found
    // in.
    for (int batch = 0; batch < 200; ++batch) {
        std::string text = "[";
        for (int i = 0; i < 100; ++i) {
            if (i > 0) text += ", ";
            if (random() % 2 == 0) text += '-';
            std::string whole = digits(20);
            // JSON allows no leading zero before further digits, so "0452" becomes "1452". A lone
            // "0" is valid and stays.
            if (whole.size() > 1 && whole[0] == '0') whole[0] = '1';
            text += whole;
            if (random() % 3 != 0) text += '.' + digits(20);
            // Exponents go up to 39 either way. With at most 20 whole digits the value stays below
            // 1e59, far from overflow, so no generated number may be declined for its size.
            if (random() % 2 == 0) text += (random() % 2 == 0 ? "e-" : "e") + std::to_string(random() % 40);
        }
        text += "]";
        ASSERT_TRUE(SameAsTheGeneralParser(text)) << text;
    }
}

TEST(WellFormedJson, DeclinesWhatIsNotStrictJson) {
    // Mind the two layers of escapes. A single backslash is resolved by C++, so the "tab" text
    // holds a raw tab, which JSON forbids inside a string; a doubled one reaches the reader as a
    // backslash and tests its own escapes.
    const char* const texts[] = {
        "", "   ", "[1,]", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "{a: 1}", "{\"a\": 1", "[", "tru", "nul", "True",
        "01", "1.", ".5", "-", "+1", "1e", "1e+", "0x10", "1 2", "[] []", "'text'", "\"open", "\"bad \\x escape\"",
        "\"\\u12\"", "\"\\uD800\"", "\"\\uD800\\u0041\"", "\"\\uDC00\"", "\"tab\there\"",
        "\"\xC0\x80\"",          // overlong
        "\"\xED\xA0\x80\"",      // a surrogate written out
        "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
        "\"\xE2\x82\"",          // cut short
        "\"\x80\"",
        "\xEF\xBB\xBF[]",  // a byte-order mark: the general parser skips it
        "[1e400]",         // overflow
    };
    for (const char* text : texts) {
        EXPECT_FALSE(ReadWellFormedJson(text, kMaxJsonNesting).has_value()) << text;
    }
}

TEST(WellFormedJson, DeclinesNestingBeyondTheLimit) {
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    // The limit is inclusive: exactly kMaxJsonNesting levels are read and one more is declined.
    EXPECT_TRUE(ReadWellFormedJson(nested(kMaxJsonNesting), kMaxJsonNesting).has_value());
    EXPECT_FALSE(ReadWellFormedJson(nested(kMaxJsonNesting + 1), kMaxJsonNesting).has_value());
    EXPECT_FALSE(ReadWellFormedJson(nested(100000), kMaxJsonNesting).has_value());
    // A plain value counts as no level at all, so it passes with a limit of 0, while even an empty
    // object is one level.
    EXPECT_TRUE(ReadWellFormedJson("7", 0).has_value());
    EXPECT_FALSE(ReadWellFormedJson("{}", 0).has_value());
}

TEST(ParseJson, ReadsWhatTheQuickReaderDeclinesButTheGeneralParserTakes) {
    // The zeros do not change the value but make the number 83 characters long, which the quick
    // reader declines.
    const std::string longNumber = "0.1" + std::string(80, '0');
    EXPECT_FALSE(ReadWellFormedJson(longNumber, kMaxJsonNesting).has_value());
    ContentReport report;
    // Two reasons to decline in one text, the byte-order mark and the long number, so a result can
    // only come from the general parser.
    const std::optional<ContentDocument> marked =
        ParseJson("marked.json", "\xEF\xBB\xBF{\"long\": " + longNumber + "}", report);
    ASSERT_TRUE(marked.has_value()) << report.Format();
    EXPECT_EQ(marked->Json().at("long").get<double>(), 0.1);
}

}  // namespace
}  // namespace engine
