#include "engine/content/ContentDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/JsonNesting.h"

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

/// `levels` objects, each the only child of the one before, as an object tree in content.
std::string NestedChildren(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "o", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(ParseJson, RefusesNestingDeeperThanTheReadersTakeAndNamesWhere) {
    // Each object in the chain is two levels: the object and its children array.
    ContentReport shallow;
    EXPECT_TRUE(ParseJson("level.json", NestedChildren(kMaxJsonNesting / 2), shallow));
    EXPECT_FALSE(shallow.HasErrors()) << shallow.Format();

    ContentReport deep;
    EXPECT_FALSE(ParseJson("level.json", NestedChildren(5000), deep));
    ASSERT_EQ(deep.Problems().size(), 1u);
    const ContentProblem& problem = deep.Problems().front();
    std::string path;
    for (std::size_t i = 0; i < kMaxJsonNesting / 2; ++i) path += "/children/0";
    EXPECT_EQ(problem.jsonPath, path);
    EXPECT_EQ(problem.message, "nested more than 64 arrays or objects deep; flatten it");

    ContentReport arrays;
    EXPECT_FALSE(ParseJson("remote.json", R"({"a~b": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
                           arrays));
    ASSERT_EQ(arrays.Problems().size(), 1u);
    EXPECT_TRUE(arrays.Problems().front().jsonPath.starts_with("/a~0b/0/0/")) << arrays.Problems().front().jsonPath;
}

}  // namespace
}  // namespace engine
