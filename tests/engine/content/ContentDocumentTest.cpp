#include "engine/content/ContentDocument.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ParseJson, PlacesMalformedJsonAtTheLineAndColumnWhereParsingStopped) {
    struct Case {
        const char* text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"", 1, 1},
        {"[1,\n2", 2, 2},                    // end of input, right after the last character
        {"{\"a\": tru\n}", 1, 10},           // an unfinished literal ends at the line break
        {"{\r\n  \"a\": 1,\r\n}", 3, 1},     // Windows line ends
        {"\n\n  @", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        ContentReport report;
        EXPECT_FALSE(ParseJson("inline.json", c.text, report));
        ASSERT_EQ(report.Problems().size(), 1u);
        const ContentProblem& problem = report.Problems().front();
        EXPECT_EQ(problem.line, c.line);
        EXPECT_EQ(problem.column, c.column);
        EXPECT_TRUE(problem.message.starts_with("malformed JSON: syntax error")) << problem.message;
    }
}

TEST(ParseJson, ReportsANumberTooLargeForADoubleWithoutAPosition) {
    ContentReport report;
    EXPECT_FALSE(ParseJson("inline.json", "[1e400]", report));
    EXPECT_EQ(report.Format(), "inline.json: malformed JSON: number overflow parsing '1e400'\n");
}

}  // namespace
}  // namespace engine
