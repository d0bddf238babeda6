/*
 * Runs a table of raw strings through Log::Quoted and compares each result, character for
 * character, with the one-line quoted form it must have.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(LogQuoted, EscapesWhatCouldBreakOrForgeALogLine) {
    using namespace std::string_literals;
    // text is a std::string because the case with a NUL needs its length: read as a plain C
    // string, it would end at "nul".
    const struct {
        std::string text;
        const char* quoted;
    } cases[] = {
        {"tap", R"("tap")"},
        {"", R"("")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"one\nerror: forged", R"("one\nerror: forged")"},
        {"nul\0end\r\t\x7f"s, R"("nul\x00end\x0d\x09\x7f")"},
        {"\x1b[2J\xc3\xa9", R"("\x1b[2J\xc3\xa9")"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Quoted(c.text), c.quoted);
}

}  // namespace
}  // namespace engine
