// Every record must read back as the JSON it stands for, whatever the game puts into a label.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/TraceWriter.h"

namespace {

TEST(TraceWriterTest, RecordsReadBackAsTheValuesWritten) {
    // JSON forbids raw control characters in strings, and an unescaped newline would also split
    // the record over two lines.
    const std::string awkward = "say \"hi\"\\ \n\t\x01 ÜBER";
    std::ostringstream out;
    {
        // The inner scope destroys the writer before its output is read.
        app::TraceWriter trace(&out);
        trace.SetFrame(7, 7.0 / 60.0);
        trace.Begin("label")
            .Field("text", awkward)
            .Field("speed", 31.25f)
            .Field("broken", std::numeric_limits<float>::quiet_NaN())
            .Field("down", true)
            .Field("position", engine::Vector2{540.0f, -2.5f})
            .End();
        trace.Begin("analytics")
            .BeginObject("empty")
            .EndObject()
            .BeginObject("params")
            .Field("count", 2)
            .Field("type", "Speed")
            .EndObject()
            .Field("after", 1)
            .End();
        trace.Begin("summary").Field("frames", std::int64_t{1} << 40).End();
    }

    std::istringstream lines(out.str());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json label = nlohmann::json::parse(line);
    EXPECT_EQ(label["frame"], 7);
    // 7/60 is 0.11666..., written to six decimals; the parsed text and the literal then give the
    // same double.
    EXPECT_EQ(label["t"], 0.116667);
    EXPECT_EQ(label["type"], "label");
    EXPECT_EQ(label["text"], awkward);
    // 31.25 is exact in binary, so float and double compare equal, as do 540 and -2.5 below.
    EXPECT_EQ(label["speed"], 31.25);
    // JSON has no NaN literal, so null stands in for it.
    EXPECT_TRUE(label["broken"].is_null());
    EXPECT_EQ(label["down"], true);
    EXPECT_EQ(label["position"], nlohmann::json::array({540.0, -2.5}));

    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json analytics = nlohmann::json::parse(line);
    EXPECT_EQ(analytics["empty"], nlohmann::json::object());
    // This "type" is nested, apart from the record's own.
    EXPECT_EQ(analytics["params"], (nlohmann::json{{"count", 2}, {"type", "Speed"}}));
    // A field after EndObject belongs to the record again, not to "params".
    EXPECT_EQ(analytics["after"], 1);

    ASSERT_TRUE(std::getline(lines, line));
    // 2^40 does not fit in 32 bits, so a narrowed count would show here.
    EXPECT_EQ(nlohmann::json::parse(line)["frames"], std::int64_t{1} << 40);
    // Three End calls made exactly three lines.
    EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
