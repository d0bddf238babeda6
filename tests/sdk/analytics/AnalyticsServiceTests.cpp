/*
 * Checks that the analytics service writes each event as one JSON line to analytics.jsonl and
 * tells its observers. The fixture supplies a scratch directory, a clock that returns `now` and a
 * fixed session id, so whole lines can be compared literally.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsService.h"
#include "support/TemporaryDirectory.h"

using namespace sdk;
using namespace std::chrono;

namespace {

// Returns the lines without their line ends, and an empty list if the file can't be opened.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream stream(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The clock reads `now` anew on each call, so a test moves time by changing that member. It
    // holds the fixture's address and mustn't outlive it.
    AnalyticsService MakeService(std::string session = "s1") {
        return AnalyticsService(directory, [this] { return now; }, std::move(session));
    }

    testing_support::TemporaryDirectory scratch;
    // Taken from `scratch`, which therefore has to be declared first.
    const std::filesystem::path& directory = scratch.Path();
    // 12:00:00.250; the odd milliseconds show that the fraction is written.
    LocalMilliseconds now = local_days{year{2024} / March / 10} + hours{12} + milliseconds{250};
};

// Reads the file while the service is still alive, so nothing may wait in a buffer until it is
// destroyed. An event without parameters has no "params" key.
TEST_F(AnalyticsServiceTest, EachEventIsOnDiskAsSoonAsItIsSent) {
    AnalyticsService analytics = MakeService();
    const auto file = directory / "analytics.jsonl";
    analytics.CustomEvent("Retentionsd_0_day");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{
                                   R"({"time":"2024-03-10T12:00:00.250","session":"s1","name":"Retentionsd_0_day"})"}));
    // Carries into the minute: 12:00:00.250 becomes 12:01:01.250.
    now += seconds{61};
    analytics.CustomEvent("Level_start", {{"level_num", 1}, {"control_type", "tap"}});
    EXPECT_EQ(ReadLines(file).at(1),
              R"({"time":"2024-03-10T12:01:01.250","session":"s1","name":"Level_start","params":{"level_num":1,"control_type":"tap"}})");
}

// Each service is a temporary, gone before the next one opens the same file.
TEST_F(AnalyticsServiceTest, AppendsToTheRecordsOfEarlierRuns) {
    MakeService("first").CustomEvent("A");
    MakeService("second").CustomEvent("B");
    const std::vector<std::string> lines = ReadLines(directory / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["session"], "first");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["session"], "second");
}

// Compares raw text, because parsing into nlohmann::json would sort the keys and hide their order.
// The float 0.1f must appear as 0.1, without the digits of its double value, and NaN becomes null,
// as JSON has no form for it.
TEST_F(AnalyticsServiceTest, ParametersKeepTheirOrderAndTypes) {
    AnalyticsService analytics = MakeService();
    analytics.CustomEvent("Mixed", {{"z_text", "Speed"}, {"a_int", -3}, {"m_float", 0.1f}, {"b_bool", true},
                                    {"nan", std::numeric_limits<float>::quiet_NaN()}});
    const std::string line = ReadLines(directory / "analytics.jsonl").at(0);
    EXPECT_NE(line.find(R"("params":{"z_text":"Speed","a_int":-3,"m_float":0.1,"b_bool":true,"nan":null})"),
              std::string::npos)
        << line;
}

TEST_F(AnalyticsServiceTest, TextThatIsNotUtf8IsRecordedNotThrown) {
    AnalyticsService analytics = MakeService();
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that is cut off here. The
    // JSON library throws on such text by default; the bad byte in the name is expected back as
    // U+FFFD, the bytes ef bf bd.
    analytics.CustomEvent("Bad\xff", {{"text", std::string("a\xc3")}});
    const std::vector<std::string> lines = ReadLines(directory / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "Bad\xef\xbf\xbd");
}

TEST_F(AnalyticsServiceTest, ObserversSeeWhatWasRecorded) {
    struct Observer {
        std::vector<std::string> seen;
        void OnRecorded(const AnalyticsEventRecord& r) {
            std::string entry = std::string(r.time) + " " + std::string(r.sessionId) + " " + std::string(r.name);
            // Null for an event sent without parameters.
            if (r.parameters) entry += " " + ParametersToJson(*r.parameters).dump();
            seen.push_back(entry);
        }
    } observer;
    AnalyticsService analytics = MakeService();
    analytics.OnEventRecorded.Subscribe<&Observer::OnRecorded>(&observer);
    analytics.CustomEvent("Plain");
    analytics.CustomEvent("Counted", {{"count", 1}});
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"2024-03-10T12:00:00.250 s1 Plain",
                                                       R"(2024-03-10T12:00:00.250 s1 Counted {"count":1})"}));
}

// The directory is never created, so both writes fail. Only the first failure is logged, yet
// observers hear of both events.
TEST_F(AnalyticsServiceTest, AWriteFailureIsLoggedOnceAndNotThrown) {
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    AnalyticsService analytics(directory / "missing", [this] { return now; }, "s1");
    int observed = 0;
    struct Counter {
        int& count;
        void OnRecorded(const AnalyticsEventRecord&) { ++count; }
    } counter{observed};
    analytics.OnEventRecorded.Subscribe<&Counter::OnRecorded>(&counter);
    analytics.CustomEvent("A");
    analytics.CustomEvent("B");
    // The sink refers to the local `errors`, so it is removed before that goes away, and ahead of
    // the ASSERT, which could leave the test early.
    engine::Log::SetSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((directory / "missing" / "analytics.jsonl").string()), std::string::npos) << errors[0];
    EXPECT_EQ(observed, 2);
}

// 32 hex digits in lower case, decided by the seed alone.
TEST(AnalyticsSessionId, IsHexAndRepeatsWithTheSeed) {
    const std::string id = MakeSessionId(42);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(MakeSessionId(42), id);
    EXPECT_NE(MakeSessionId(43), id);
}

}  // namespace
