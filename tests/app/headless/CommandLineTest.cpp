// The executable's failure paths: each ends with its own exit code and a message that names
// what went wrong and where.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "engine/store/Prefs.h"
#include "support/GameTestScene.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

class CommandLineTest : public testing::Test {
protected:
    [[nodiscard]] fs::path Scratch() const { return _directory.Path(); }

    /// Runs a headless drive of the shipped content with `script` written to script.jsonl.
    GameOutput RunScript(const std::string& script) {
        const fs::path file = Scratch() / "script.jsonl";
        WriteFile(file, script);
        return RunGame({"--headless", "--data-dir", (Scratch() / "data").string(), "--script", file.string()}, Scratch());
    }

private:
    testing_support::TemporaryDirectory _directory;
};

struct ScriptErrorCase {
    const char* name;
    const char* script;
    int line;
    const char* message;
    friend void PrintTo(const ScriptErrorCase& error, std::ostream* out) { *out << error.name; }
};

class ScriptErrorTest : public CommandLineTest, public testing::WithParamInterface<ScriptErrorCase> {};

TEST_P(ScriptErrorTest, NamesTheLineAndExitsWithTwo) {
    const ScriptErrorCase& error = GetParam();
    const GameOutput output = RunScript(error.script);
    EXPECT_EQ(output.exitCode, 2);
    const std::string where = (Scratch() / "script.jsonl").string() + ":" + std::to_string(error.line) + ": ";
    EXPECT_THAT(output.errors, HasSubstr(where + error.message));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptErrorTest,
    testing::Values(
        ScriptErrorCase{"MalformedJson", "{\"wait\": 1}\n\n{\"press\": [0.5, 0.5]\n", 3, "malformed JSON"},
        ScriptErrorCase{"UnknownStep", "{\"wait_frames\": 1}\n{\"jump\": 2}\n", 2, "unknown step \"jump\""},
        ScriptErrorCase{"PressOffScreen", "{\"press\": [1.5, 0.2]}\n", 1, "press position [1.5,0.2] lies off the screen"},
        ScriptErrorCase{"PressNotAPosition", "{\"press\": \"centre\"}\n", 1, "press takes [x, y]"},
        ScriptErrorCase{"UnknownState", "{\"wait_for\": {\"state\": \"Driving\"}}\n", 1, "unknown level state \"Driving\""},
        ScriptErrorCase{"ReleaseWithoutPress", "{\"wait_frames\": 1}\n{\"release\": true}\n", 2,
                        "release without a press"},
        ScriptErrorCase{"UnknownButton", "{\"wait_frames\": 3}\n{\"click\": \"NoSuchButton\"}\n", 2,
                        "no active button named \"NoSuchButton\""},
        ScriptErrorCase{"UnknownEvent", "{\"wait_for\": {\"event\": \"GameEvents.OnJump\"}}\n", 1,
                        "\"GameEvents.OnJump\" is not an event the trace follows"},
        ScriptErrorCase{"UnknownAppChange", "{\"app\": \"sleep\"}\n", 1, "app takes \"pause\" or \"resume\""},
        ScriptErrorCase{"ResumeWithoutPause", "{\"wait_frames\": 1}\n{\"app\": \"resume\"}\n", 2,
                        "resume while the application is running"}),
    [](const testing::TestParamInfo<ScriptErrorCase>& info) { return info.param.name; });

TEST_F(CommandLineTest, WaitForOutOfTimeExitsWithThree) {
    const GameOutput output = RunScript("{\"wait_frames\": 1}\n{\"wait_for\": {\"screen\": \"Result\"}, \"timeout\": 0.5}\n");
    EXPECT_EQ(output.exitCode, 3);
    EXPECT_THAT(output.errors, HasSubstr("script.jsonl:2: wait_for screen Result timed out after 0.5 s"));
}

TEST_F(CommandLineTest, CheckContentPassesTheShippedContentAndFailsABrokenCopy) {
    EXPECT_EQ(RunGame({"check-content", PL_SHIPPED_CONTENT_DIR}, Scratch()).exitCode, 0);

    const fs::path broken = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, broken, fs::copy_options::recursive);
    const fs::path victim = broken / "game.json";
    WriteFile(victim, "{\"unterminated\": ");

    const GameOutput output = RunGame({"check-content", broken.string()}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr(victim.filename().string()));
    EXPECT_THAT(output.errors, HasSubstr("malformed JSON"));
}

TEST_F(CommandLineTest, CheckContentWarnsOfUnlistedLevelsAndListsTheLevelsOnRequest) {
    const fs::path content = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::copy_file(content / "levels" / "level_1.json", content / "levels" / "level_draft.json");

    const GameOutput output = RunGame({"check-content", content.string(), "--levels"}, Scratch());
    EXPECT_EQ(output.exitCode, 0) << "an unlisted level is only a warning";
    EXPECT_THAT(output.errors, HasSubstr("level_draft.json: warning: game.json does not list this level"));
    EXPECT_THAT(output.out, HasSubstr("with 1 warning(s)"));
    EXPECT_THAT(output.out, testing::ContainsRegex("level_0 +811\\.3 +20\\.0 +690\\.0 +121\\.3 +715\\.0 +96\\.3 +190\\.0 at"));
    EXPECT_THAT(output.out, HasSubstr("vs 10.0"));
    EXPECT_THAT(output.out, Not(HasSubstr("level_draft ")));
}

TEST_F(CommandLineTest, CheckContentRefusesABendTighterThanTheRoadNamingItsAnchors) {
    const fs::path content = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "level_0.json";
    std::string text = ReadFile(level);
    const std::string bend = "{\"position\": [28, 0, 320]}";
    text.replace(text.find(bend), bend.size(), "{\"position\": [0, 0, 168]}, {\"position\": [-8, 0, 164]}");
    WriteFile(level, text);

    const GameOutput output = RunGame({"check-content", content.string(), "--levels"}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr("level_0.json"));
    EXPECT_THAT(output.errors, testing::ContainsRegex("between anchors [0-9] and [0-9]"));
    EXPECT_THAT(output.errors, HasSubstr("tighter than its half-width of 10"));
    EXPECT_THAT(output.out, Not(HasSubstr("Levels in play order")));
}

TEST_F(CommandLineTest, AdNetworkSettingsOutOfRangeOrAnUnknownModeExitWithTwo) {
    const fs::path settings = Scratch() / "network.json";
    WriteFile(settings, "{\"fillRate\": 1.5}");
    const GameOutput badFile =
        RunGame({"--headless", "--max-frames", "1", "--ads-settings", settings.string()}, Scratch());
    EXPECT_EQ(badFile.exitCode, 2);
    EXPECT_THAT(badFile.errors, HasSubstr(settings.string()));
    EXPECT_THAT(badFile.errors, HasSubstr("fillRate"));

    const GameOutput badMode = RunGame({"--headless", "--max-frames", "1", "--ads", "sometimes"}, Scratch());
    EXPECT_EQ(badMode.exitCode, 2);
    EXPECT_THAT(badMode.errors, HasSubstr("expected always, never or fail"));
}

TEST_F(CommandLineTest, StoreHeldByAnotherGameExitsWithFour) {
    const fs::path data = Scratch() / "data";
    const auto heldByOtherGame = engine::Prefs::Open(data / "prefs.db");

    const GameOutput output =
        RunGame({"--headless", "--data-dir", data.string(), "--max-frames", "1"}, Scratch());
    EXPECT_EQ(output.exitCode, 4);
    EXPECT_THAT(output.errors, HasSubstr("another Passing Lane is running"));
    EXPECT_THAT(output.errors, HasSubstr("--data-dir"));
}

TEST_F(CommandLineTest, WithoutADisplayTheWindowSaysSoAndPointsToHeadless) {
    const GameOutput output =
        RunGame({"--data-dir", (Scratch() / "data").string()}, Scratch(),
                {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    // 5 where the window is built and finds no display, 2 where this build has no window at all.
    EXPECT_THAT(output.exitCode, testing::AnyOf(5, 2));
    EXPECT_THAT(output.errors, HasSubstr("--headless"));
}

TEST_F(CommandLineTest, AMissingContentDirectoryIsReportedAsSuch) {
    const GameOutput output = RunGame(
        {"--headless", "--max-frames", "1", "--content", (Scratch() / "nowhere").string()}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr("the content directory '" + (Scratch() / "nowhere").string() + "' does not exist"));
}

}  // namespace
}  // namespace app_tests
