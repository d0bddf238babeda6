// --level begins a run on a named level (--cars a stretched copy of it); --report then prints a
// line for each level finished.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "GameProcess.h"
#include "HeadlessDrive.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Checks how a run is started on a chosen level and what it reports about it. The tests call
// RunGame directly instead of Drive, because they need the printed output or an exit code other
// than 0. Where a trace is also written, it serves as the reference for the printed text.
class LevelChoiceTest : public HeadlessDriveTest {};

TEST_F(LevelChoiceTest, AnUnknownLevelExitsWithTwoAndNamesTheLevelsThereAre) {
    const GameOutput unknown = RunGame({"--headless", "--max-frames", "1", "--level", "level_99"}, Scratch());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_THAT(unknown.errors, HasSubstr("no level \"level_99\""));
    EXPECT_THAT(unknown.errors, HasSubstr("the levels are level_0, level_1"));

    const fs::path content = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
    // The copied content gains a level file that game.json does not mention, so the file exists
    // and only the listing is missing. Working on a copy leaves the shipped content unchanged.
    fs::copy_file(content / "levels" / "level_1.json", content / "levels" / "draft.json");
    const GameOutput unlisted = RunGame(
        {"--headless", "--max-frames", "1", "--content", content.string(), "--level", "draft"}, Scratch());
    EXPECT_EQ(unlisted.exitCode, 2);
    EXPECT_THAT(unlisted.errors, HasSubstr("game.json does not list it"));
}

TEST_F(LevelChoiceTest, CarsPlaysTheLevelWithItsRoadLaidEndToEndInContentRemovedAfterTheRun) {
    const fs::path trace = Scratch() / "trace.jsonl";
    const GameOutput output = RunGame({"--headless", "--data-dir", Data().string(), "--level", "level_1", "--cars", "500",
                                       "--max-frames", "3", "--trace", trace.string(), "--report"},
                                      Scratch());
    ASSERT_EQ(output.exitCode, 0) << output.errors;
    std::smatch copies;
    // The match results point into `output.out`, so that string must outlive them.
    ASSERT_TRUE(std::regex_search(output.out, copies,
                                  std::regex(R"(Stress run: level_1 with its road laid (\d+) times for about 500 cars)")))
        << output.out;
    // One laying would be the plain level; more than one shows that the road was really repeated.
    EXPECT_GT(std::stoi(copies[1]), 1);

    const Trace records = Trace::FromFile(trace);
    // The start record names the content directory the run used. It must differ from the shipped
    // one and be gone once the process has ended.
    const fs::path stretched = records.At(records.Find(Type("start")))["content"].get<std::string>();
    EXPECT_NE(stretched, fs::path(PL_SHIPPED_CONTENT_DIR));
    EXPECT_FALSE(fs::exists(stretched));
    const long attempt = records.Find(Type("attempt"));
    ASSERT_GE(attempt, 0);
    // The stretched copy keeps the level's own name in the trace.
    EXPECT_EQ(records.At(attempt)["level"], "level_1");
}

TEST_F(LevelChoiceTest, ALaterLevelIsPlayedWithTheTutorialDoneAndReportedOnItsOwnLine) {
    // The press is never released, so the car is driven with the finger held until the result
    // screen.
    const fs::path script = Write("hold.jsonl",
                                  "{\"wait_for\": {\"screen\": \"Main\"}, \"timeout\": 5}\n"
                                  "{\"click\": \"TapToStartButton\"}\n"
                                  "{\"wait_for\": {\"state\": \"Move\"}, \"timeout\": 20}\n"
                                  "{\"press\": [0.5, 0.7]}\n"
                                  "{\"wait_for\": {\"screen\": \"Result\"}, \"timeout\": 300}\n");
    const fs::path trace = Scratch() / "trace.jsonl";
    const GameOutput output = RunGame({"--headless", "--data-dir", Data().string(), "--level", "level_1", "--dt", "0.0625", "--script",
                                       script.string(), "--trace", trace.string(), "--report"},
                                      Scratch());
    ASSERT_EQ(output.exitCode, 0) << output.errors;

    const Trace records = Trace::FromFile(trace);
    const long attempt = records.Find(Type("attempt"));
    ASSERT_GE(attempt, 0);
    EXPECT_EQ(records.At(attempt)["level"], "level_1");
    EXPECT_EQ(records.At(attempt)["control_type"], "tap");

    // The groups capture tier, reward, crashes and overtakes in that order; the brackets around
    // the factor are escaped and capture nothing. The line breaks at both ends make the pattern
    // cover a whole line.
    const std::regex line(
        R"(\n    level_1  time [0-9.]+ s  average speed [0-9.]+ \(factor [0-9.]+\)  tier (\d|none)  reward (\d+)  crashes (\d+)  overtakes (\d+)\n)");
    std::smatch fields;
    ASSERT_TRUE(std::regex_search(output.out, fields, line)) << output.out;
    const json& result = records.At(records.Find(Type("result")));
    const int tier = result["tier"].get<int>();
    // The trace counts tiers from zero and the report from one: tier 0 is printed as 1, and a
    // negative tier as "none".
    EXPECT_EQ(fields[1].str(), tier >= 0 ? std::to_string(tier + 1) : "none");
    EXPECT_EQ(std::stoi(fields[2].str()), result["reward"].get<int>());
    // One level in the run: its counts are the run's.
    const json& summary = records.Records().back();
    EXPECT_EQ(std::stoi(fields[3].str()), summary["crashes"].get<int>());
    EXPECT_EQ(std::stoi(fields[4].str()), summary["overtakes"].get<int>());
    EXPECT_THAT(output.out, HasSubstr("  levels finished:    1\n"));
}

}  // namespace
}  // namespace app_tests
