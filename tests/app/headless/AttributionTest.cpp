// Install attribution in a headless run: the instance connects on the first frame and on every
// return from the background, each analytics event reaches it first, and the key stays secret.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "HeadlessDrive.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kKey = "pl-test-key-7f3a9c41";

class AttributionTest : public HeadlessDriveTest {
protected:
    void SetUp() override {
        // The key comes from the data directory here; a key in the environment would win.
        unsetenv("PASSING_LANE_ATTRIBUTION_KEY");
        fs::create_directories(Data());
    }

    void WriteKeySettings(const std::string& text) const { WriteFile(Data() / "attribution.json", text); }
};

TEST_F(AttributionTest, ConnectsOnTheFirstFrameAndOnEveryResumeAndMirrorsEachEventFirst) {
    WriteKeySettings(std::string("{\"apiKey\": \"") + kKey + "\"}");
    const auto script = Write("focus.jsonl", R"({"wait_frames": 30}
{"app": "pause"}
{"wait": 0.5}
{"app": "resume"}
{"wait": 0.5}
{"app": "pause"}
{"wait": 0.5}
{"app": "resume"}
{"wait": 1.5}
)");
    const Trace trace = Drive(Data(), "trace.jsonl", {"--script", script.string()});

    std::vector<std::string> focusAndConnects;
    std::vector<long> connectFrames;
    for (const json& record : trace.Records()) {
        if (record["type"] == "app") focusAndConnects.push_back(record["focus"]);
        if (record["type"] == "attribution" && record["call"] == "Connect") {
            focusAndConnects.push_back("Connect");
            connectFrames.push_back(record["frame"]);
        }
    }
    EXPECT_THAT(focusAndConnects, ElementsAre("Connect", "pause", "resume", "Connect", "pause", "resume", "Connect"));
    ASSERT_FALSE(connectFrames.empty());
    EXPECT_EQ(connectFrames.front(), 1);

    // Each analytics event went to the attribution instance just before, with its first value.
    const std::vector<long> analytics = trace.FindAll(Type("analytics"));
    ASSERT_FALSE(analytics.empty());
    for (const long index : analytics) {
        const json& event = trace.At(index);
        const json& mirrored = trace.At(index - 1);
        SCOPED_TRACE(event.dump());
        EXPECT_EQ(mirrored["type"], "attribution");
        EXPECT_EQ(mirrored["call"], "SendEvent");
        EXPECT_EQ(mirrored["name"], event["name"]);
        EXPECT_EQ(mirrored.contains("value"), event.contains("params"));
    }

    // attribution.jsonl holds the same calls, naming the key by the fingerprint the trace shows.
    const Trace recorded = Trace::FromFile(Data() / "attribution.jsonl");
    std::vector<std::string> tracedCalls, recordedCalls;
    for (const long index : trace.FindAll(Type("attribution"))) {
        if (trace.At(index)["call"] != "GetInstance") tracedCalls.push_back(trace.At(index)["call"]);
    }
    for (const json& line : recorded.Records()) {
        recordedCalls.push_back(line["call"]);
        EXPECT_EQ(line["key"], trace.At(trace.Find(Type("attribution")))["key_fingerprint"]);
    }
    EXPECT_EQ(recordedCalls, tracedCalls);

    for (const fs::path& file : {Scratch() / "trace.jsonl", Data() / "attribution.jsonl", Data() / "analytics.jsonl",
                                 Data() / "passing-lane.log", Data() / "prefs.db", Scratch() / "stdout.txt",
                                 Scratch() / "stderr.txt"}) {
        EXPECT_THAT(ReadFile(file), Not(HasSubstr(kKey))) << file;
    }
}

TEST_F(AttributionTest, AnUnusableKeyStopsTheRunWithoutShowingIt) {
    WriteKeySettings(std::string("{\"apiKey\": \"") + kKey + "\"");
    const GameOutput output =
        RunGame({"--headless", "--data-dir", Data().string(), "--max-frames", "1"}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr("attribution.json"));
    EXPECT_THAT(output.errors, Not(HasSubstr(kKey)));
    EXPECT_THAT(ReadFile(Data() / "passing-lane.log"), Not(HasSubstr(kKey)));
}

}  // namespace
}  // namespace app_tests
