// Scripted drives of the shipped first level, checked through their traces.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/GameTestScene.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDemoScript = fs::path(PL_SHIPPED_CONTENT_DIR) / "scripts" / "demo.jsonl";

// A trace read back, one record per line.
class Trace {
public:
    explicit Trace(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) _records.push_back(json::parse(line));
    }

    [[nodiscard]] const std::vector<json>& Records() const { return _records; }

    /// Index of the first record from `from` on that matches, or -1.
    [[nodiscard]] long Find(const std::function<bool(const json&)>& matches, long from = 0) const {
        for (auto i = static_cast<std::size_t>(from); i < _records.size(); ++i) {
            if (matches(_records[i])) return static_cast<long>(i);
        }
        return -1;
    }
    [[nodiscard]] long Count(const std::function<bool(const json&)>& matches) const {
        long count = 0;
        for (const json& record : _records) count += matches(record) ? 1 : 0;
        return count;
    }

private:
    std::vector<json> _records;
};

auto State(const std::string& state) {
    return [state](const json& r) { return r["type"] == "state" && r["state"] == state; };
}
auto Screen(const std::string& screen) {
    return [screen](const json& r) { return r["type"] == "screen" && r["screen"] == screen; };
}
auto Event(const std::string& name) {
    return [name](const json& r) { return r["type"] == "event" && r["name"] == name; };
}
auto Label(const std::string& text) {
    return [text](const json& r) { return r["type"] == "label" && r["text"] == text; };
}
auto LevelIndexWrite() {
    return [](const json& r) { return r["type"] == "prefs" && r["key"] == "level_index_key"; };
}

class DriveTest : public testing::Test {
protected:
    /// Runs `script` headless on a store in `data` and reads its trace back.
    std::string Drive(const fs::path& script, const std::string& traceName, const fs::path& data) {
        const fs::path trace = _directory.Path() / traceName;
        const GameOutput output = RunGame(
            {"--headless", "--data-dir", data.string(), "--script", script.string(), "--trace", trace.string()},
            _directory.Path());
        EXPECT_EQ(output.exitCode, 0) << output.errors;
        return ReadFile(trace);
    }
    fs::path WriteScript(const std::string& name, const std::string& steps) {
        const fs::path file = _directory.Path() / name;
        WriteFile(file, steps);
        return file;
    }
    /// A data directory of its own per name: a fresh store.
    [[nodiscard]] fs::path Data(const std::string& name = "data") const { return _directory.Path() / name; }

private:
    testing_support::TemporaryDirectory _directory;
};

TEST_F(DriveTest, DemoDrivesTheFirstLevelFromLevelOneToTheResult) {
    const Trace trace(Drive(kDemoScript, "demo.jsonl", Data()));
    const auto& records = trace.Records();
    ASSERT_FALSE(records.empty());

    const long levelOne = trace.Find(Label("LEVEL 1"));
    const long move = trace.Find(State("Move"), levelOne);
    const long finished = trace.Find(State("Finished"), move);
    const long result = trace.Find(Screen("Result"), finished);
    ASSERT_GE(levelOne, 0);
    ASSERT_GT(move, levelOne);
    ASSERT_GT(finished, move);
    ASSERT_GT(result, finished);
    EXPECT_EQ(records[static_cast<std::size_t>(result) + 1]["type"], "result");
    EXPECT_GT(records[static_cast<std::size_t>(result) + 1]["level_distance"].get<double>(), 0.0);

    EXPECT_GE(trace.Count(Event("PlayerClearTrafficController.OnCleared")), 1);
    EXPECT_GE(trace.Count(Event("PlayerMovementController.OnCrashed")), 1);
    const long indexWrite = trace.Find(LevelIndexWrite());
    ASSERT_GT(indexWrite, finished);
    EXPECT_EQ(records[static_cast<std::size_t>(indexWrite)]["value"], 1);

    const json& summary = records.back();
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["levels_finished"], 1);
    EXPECT_GE(summary["overtakes"].get<int>(), 1);
    EXPECT_GE(summary["crashes"].get<int>(), 1);

    // The next launch on the same store offers the second level.
    const fs::path toMain = WriteScript("main.jsonl", "{\"wait_for\": {\"screen\": \"Main\"}, \"timeout\": 5}\n");
    const Trace next(Drive(toMain, "next.jsonl", Data()));
    EXPECT_GE(next.Find(Label("LEVEL 2")), 0);
}

TEST_F(DriveTest, SameSeedScriptAndContentGiveTheSameTrace) {
    const std::string first = Drive(kDemoScript, "first.jsonl", Data("first"));
    const std::string second = Drive(kDemoScript, "second.jsonl", Data("second"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::hash<std::string>{}(first), std::hash<std::string>{}(second));
}

TEST_F(DriveTest, RestartDuringTheDriveRebuildsTheSameLevel) {
    const fs::path script = WriteScript("restart.jsonl", R"({"wait_for": {"screen": "Main"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"state": "Move"}, "timeout": 20}
{"press": [0.5, 0.7]}
{"wait": 1}
{"click": "RestartButton"}
{"release": true}
{"wait_for": {"state": "OutCar"}, "timeout": 5}
{"click": "TapToStartButton"}
{"wait_for": {"state": "Move"}, "timeout": 20}
)");
    const Trace trace(Drive(script, "restart.jsonl", Data()));
    const auto& records = trace.Records();

    const long firstStart = trace.Find(Event("GameEvents.OnLevelStarted"));
    const long restart = trace.Find(Event("GameEvents.OnLevelRestarted"), firstStart);
    const long main = trace.Find(Screen("Main"), restart);
    const long secondStart = trace.Find(Event("GameEvents.OnLevelStarted"), main);
    ASSERT_GE(firstStart, 0);
    ASSERT_GT(restart, firstStart);
    ASSERT_GT(main, restart);
    EXPECT_GT(trace.Find(State("OutCar"), restart), restart);
    ASSERT_GT(secondStart, main);
    EXPECT_EQ(records[static_cast<std::size_t>(secondStart)]["level"], records[static_cast<std::size_t>(firstStart)]["level"]);
    EXPECT_EQ(trace.Count(LevelIndexWrite()), 0);
}

}  // namespace
}  // namespace app_tests
