// The executable's failure paths: each ends with its own exit code and a message that names
// what went wrong and where.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/store/Prefs.h"
#include "support/GameTestScene.h"
#include "support/NamedCases.h"

namespace app_tests {
namespace {

using testing_support::PrintTo;

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Starts the game's executable with faulty or borderline input and checks the exit code together
// with the text that explains it. Refused scripts, content, options and settings end with 2, a
// wait that runs out with 3, a store in use with 4, a missing display with 5, and stored progress
// of the wrong type with 1. Each test has its own scratch directory, which holds the scripts,
// content copies and stores it prepares before the run. Script tests go through RunScript; the
// others call RunGame with their own arguments.
class CommandLineTest : public testing::Test {
protected:
    [[nodiscard]] fs::path Scratch() const { return _directory.Path(); }

    /// Runs a headless drive of the shipped content with `script` written to script.jsonl.
    GameOutput RunScript(const std::string& script) {
        // The file name is fixed because the tests look for script.jsonl and a line number in the
        // errors.
        const fs::path file = Scratch() / "script.jsonl";
        WriteFile(file, script);
        return RunGame({"--headless", "--data-dir", (Scratch() / "data").string(), "--script", file.string()}, Scratch());
    }

private:
    testing_support::TemporaryDirectory _directory;
};

// A faulty script and the complaint expected. The line counts from 1 and includes blank lines: the
// fault in MalformedJson follows an empty second line and is reported at 3. The pointers own
// nothing, so the text behind them must outlive the tests.
struct ScriptErrorCase {
    const char* name;
    const char* script;
    int line;
    const char* message;
};

/// "/0" for each array below the 64 that may nest.
std::string ArraysWithinTheLimit() {
    std::string path;
    // The step's object is level 1 and the array at /press level 2. Another 63 indices lead to
    // level 65, the first one beyond the limit of 64.
    for (int i = 0; i < 63; ++i) path += "/0";
    return path;
}

// Both strings live at namespace scope because the case below keeps only their c_str() pointers.
const std::string kDeeplyNestedStep = "{\"press\": " + std::string(5000, '[') + std::string(5000, ']') + "}\n";
const std::string kDeeplyNestedStepProblem =
    "at /press" + ArraysWithinTheLimit() + ": nested more than 64 arrays or objects deep";

// Combines the fixture's scratch directory and RunScript with a parameter. WithParamInterface is
// used because TestWithParam would bring in testing::Test a second time.
class ScriptErrorTest : public CommandLineTest, public testing::WithParamInterface<ScriptErrorCase> {};

TEST_P(ScriptErrorTest, NamesTheLineAndExitsWithTwo) {
    const ScriptErrorCase& error = GetParam();
    const GameOutput output = RunScript(error.script);
    EXPECT_EQ(output.exitCode, 2);
    const std::string where = (Scratch() / "script.jsonl").string() + ":" + std::to_string(error.line) + ": ";
    // Path, line and message are matched as one piece, so the right message at the wrong line
    // still fails.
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
                        "resume while the application is running"},
        ScriptErrorCase{"WaitLongerThanADay", "{\"wait\": 1e15}\n", 1, "wait takes seconds, a number from 0 to 86400"},
        ScriptErrorCase{"WaitBeyondAnyInteger", "{\"wait_frames\": 1}\n{\"wait\": 1e300}\n", 2,
                        "wait takes seconds, a number from 0 to 86400"},
        ScriptErrorCase{"TimeoutBeyondAnyInteger", "{\"wait_for\": {\"screen\": \"Result\"}, \"timeout\": 1e300}\n", 1,
                        "timeout takes seconds, a number from 0 to 86400"},
        ScriptErrorCase{"NumberTooLargeForADouble", "{\"wait\": 1e400}\n", 1, "malformed JSON: number overflow"},
        ScriptErrorCase{"NestedTooDeep", kDeeplyNestedStep.c_str(), 1,
                        kDeeplyNestedStepProblem.c_str()}),
    testing_support::CaseName{});

TEST_F(CommandLineTest, WaitForOutOfTimeExitsWithThree) {
    // Both steps are well formed and only the condition stays unmet, hence exit code 3 instead of
    // the 2 given for a script that can't be used.
    const GameOutput output = RunScript("{\"wait_frames\": 1}\n{\"wait_for\": {\"screen\": \"Result\"}, \"timeout\": 0.5}\n");
    EXPECT_EQ(output.exitCode, 3);
    EXPECT_THAT(output.errors, HasSubstr("script.jsonl:2: wait_for screen Result timed out after 0.5 s"));
}

TEST_F(CommandLineTest, CheckContentPassesTheShippedContentAndFailsABrokenCopy) {
    EXPECT_EQ(RunGame({"check-content", PL_SHIPPED_CONTENT_DIR}, Scratch()).exitCode, 0);

    const fs::path broken = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, broken, fs::copy_options::recursive);
    const fs::path victim = broken / "game.json";
    // An object cut off after its key: the file exists and can be read, so the failure has to come
    // from parsing it.
    WriteFile(victim, "{\"unterminated\": ");

    const GameOutput output = RunGame({"check-content", broken.string()}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr(victim.filename().string()));
    EXPECT_THAT(output.errors, HasSubstr("malformed JSON"));
}

TEST_F(CommandLineTest, CheckContentWarnsOfUnlistedLevelsAndListsTheLevelsOnRequest) {
    const fs::path content = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
    // The draft is a copy of a valid level, so its absence from game.json is the only thing to
    // warn about.
    fs::copy_file(content / "levels" / "level_1.json", content / "levels" / "level_draft.json");

    const GameOutput output = RunGame({"check-content", content.string(), "--levels"}, Scratch());
    EXPECT_EQ(output.exitCode, 0) << "an unlisted level is only a warning";
    EXPECT_THAT(output.errors, HasSubstr("level_draft.json: warning: game.json does not list this level"));
    EXPECT_THAT(output.out, HasSubstr("with 1 warning(s)"));
    // The figures belong to the shipped level_0 and change when that level is edited. They hang
    // together: 690.0 + 121.3 and 715.0 + 96.3 both give the leading 811.3. Column widths are left
    // open by matching one or more spaces.
    EXPECT_THAT(output.out, testing::ContainsRegex("level_0 +811\\.3 +20\\.0 +690\\.0 +121\\.3 +715\\.0 +96\\.3 +190\\.0 at"));
    EXPECT_THAT(output.out, HasSubstr("vs 10.0"));
    // The trailing space aims at a row of the table, where padding follows the name; the warning
    // has level_draft.json instead.
    EXPECT_THAT(output.out, Not(HasSubstr("level_draft ")));
}

TEST_F(CommandLineTest, CheckContentRefusesABendTighterThanTheRoadNamingItsAnchors) {
    const fs::path content = Scratch() / "content";
    fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "level_0.json";
    std::string text = ReadFile(level);
    const std::string bend = "{\"position\": [28, 0, 320]}";
    // The second new anchor lies 8 to the side of the first and 4 back, about 8.9 units away and
    // so closer than the road's half-width of 10. The anchor replaced must stand in level_0.json
    // exactly as written here: otherwise find returns npos and replace throws std::out_of_range.
    text.replace(text.find(bend), bend.size(), "{\"position\": [0, 0, 168]}, {\"position\": [-8, 0, 164]}");
    WriteFile(level, text);

    const GameOutput output = RunGame({"check-content", content.string(), "--levels"}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr("level_0.json"));
    EXPECT_THAT(output.errors, testing::ContainsRegex("between anchors [0-9] and [0-9]"));
    EXPECT_THAT(output.errors, HasSubstr("tighter than its half-width of 10"));
    // The table was asked for with --levels, but content that is refused must not get one.
    EXPECT_THAT(output.out, Not(HasSubstr("Levels in play order")));
}

TEST_F(CommandLineTest, CheckContentRefusesABridgeTooLowForTheCarsUnderItNamingBothStretches) {
    // level_0 becomes a loop that comes back west over its first stretch at z = 150.
    const auto loop = [](int bridge) {
        // Gives the height of every anchor but the first two. The first stretch therefore stays at
        // 0, and the road crosses it at the height under test.
        const std::string up = std::to_string(bridge);
        return "[{\"position\": [0, 0, 0]}, {\"position\": [0, 0, 300]}, {\"position\": [80, " + up +
               ", 340]}, {\"position\": [120, " + up + ", 250]}, {\"position\": [60, " + up +
               ", 150]}, {\"position\": [-60, " + up + ", 150]}, {\"position\": [-120, " + up +
               ", 250]}, {\"position\": [-120, " + up + ", 450]}]";
    };
    // The heights lie on either side of the 8.0 units required while the plan of the road stays
    // the same, so height alone decides the outcome.
    for (const int bridge : {4, 12}) {
        SCOPED_TRACE(bridge);
        // Both passes share one scratch directory, and a recursive copy onto files that already
        // exist is an error, so each height gets its own folder.
        const fs::path content = Scratch() / ("content_" + std::to_string(bridge));
        fs::copy(PL_SHIPPED_CONTENT_DIR, content, fs::copy_options::recursive);
        const fs::path level = content / "levels" / "level_0.json";
        std::string text = ReadFile(level);
        const std::size_t begin = text.find('[', text.find("\"anchors\""));
        // Replaces the whole anchor list, brackets included. "[0, 0, 800]" is 11 characters long,
        // so the search for the closing bracket starts just past it and finds the one that ends
        // the list; the + 1 takes that bracket in. This relies on [0, 0, 800] being the last
        // anchor of level_0.
        text.replace(begin, text.find(']', text.find("[0, 0, 800]") + 11) + 1 - begin, loop(bridge));
        WriteFile(level, text);

        const GameOutput output = RunGame({"check-content", content.string()}, Scratch());
        if (bridge >= 8) {
            EXPECT_EQ(output.exitCode, 0) << output.errors;
            continue;
        }
        EXPECT_EQ(output.exitCode, 2);
        EXPECT_THAT(output.errors, HasSubstr("level_0.json: /road/anchors: the road passes over itself at "));
        // Anchors 4 and 5, counted from 0, run from x = 60 to x = -60 at z = 150, across the
        // stretch from anchor 0 to anchor 1 at x = 0. The measured height and distance are left
        // open.
        EXPECT_THAT(output.errors, testing::ContainsRegex("between anchors 4 and 5\\) only [0-9.]+ units above its "
                                                          "stretch at [0-9.]+ units along it \\(between anchors 0 and 1"));
        EXPECT_THAT(output.errors, HasSubstr("a bridge needs 8.0 units of height"));
    }
}

TEST_F(CommandLineTest, PreviewDrawsTheLevelTheSeedLaysOutAsPngOrSvg) {
    // Draws level_2 with the given seed and returns the bytes of the picture; the extension of the
    // file name selects PNG or SVG.
    const auto preview = [this](const std::string& file, const std::string& seed) {
        const fs::path out = Scratch() / file;
        EXPECT_EQ(RunGame({"preview", "level_2", "--out", out.string(), "--seed", seed}, Scratch()).exitCode, 0);
        return ReadFile(out);
    };
    const std::string first = preview("first.svg", "5");
    EXPECT_THAT(first, HasSubstr("level_2"));
    EXPECT_THAT(first, HasSubstr("seed 5"));
    EXPECT_EQ(preview("again.svg", "5"), first) << "a seed always lays out the same traffic";
    EXPECT_NE(preview("other.svg", "6"), first);
    // The eight bytes that open every PNG file. None of them is zero, so comparing with a plain
    // string literal covers them all.
    EXPECT_EQ(preview("picture.png", "5").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(CommandLineTest, PreviewRefusesAnUnknownLevelOrPictureKind) {
    const struct {
        std::string level, out, message;
    } cases[] = {
        {"level_99", "a.png", "no level \"level_99\" in the content; the levels are level_0, level_1"},
        {"level_2", "a.jpg", "the picture is written as .png or .svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level + " " + c.out);
        const GameOutput output = RunGame({"preview", c.level, "--out", (Scratch() / c.out).string()}, Scratch());
        EXPECT_EQ(output.exitCode, 2);
        EXPECT_THAT(output.errors, HasSubstr(c.message));
        // A refusal must leave nothing behind, not even an empty picture.
        EXPECT_FALSE(fs::exists(Scratch() / c.out));
    }
}

TEST_F(CommandLineTest, AdNetworkSettingsOutOfRangeOrAnUnknownModeExitWithTwo) {
    const fs::path settings = Scratch() / "network.json";
    // Well-formed JSON with a known setting, so it is the range check that must refuse it, and the
    // message has to name both the file and the setting.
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
    // The handle has to live until the test ends: it is what keeps the store occupied while the
    // game tries to open the same file.
    const auto heldByOtherGame = engine::Prefs::Open(data / "prefs.db");

    const GameOutput output =
        RunGame({"--headless", "--data-dir", data.string(), "--max-frames", "1"}, Scratch());
    EXPECT_EQ(output.exitCode, 4);
    EXPECT_THAT(output.errors, HasSubstr("another Passing Lane is running"));
    EXPECT_THAT(output.errors, HasSubstr("--data-dir"));
}

TEST_F(CommandLineTest, ProgressOfTheWrongTypeIsReportedBeforePlayBegins) {
    const fs::path data = Scratch() / "data";
    // The temporary handle is gone at the end of this statement. Kept in a variable, it would
    // still hold the store, and the game would stop with 4 before it looked at the value.
    engine::Prefs::Open(data / "prefs.db")->SetString("level_index_key", "7");

    const GameOutput output = RunGame({"--headless", "--data-dir", data.string(), "--max-frames", "1"}, Scratch());
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_THAT(output.errors, HasSubstr((data / "prefs.db").string()));
    EXPECT_THAT(output.errors, HasSubstr("\"level_index_key\" holds text where the game keeps a whole number"));
    // Read back after the run, to show that the game did not replace the unusable value with a
    // default.
    EXPECT_EQ(engine::Prefs::Open(data / "prefs.db")->GetString("level_index_key"), "7") << "left as it was";
}

// Arguments to be refused and a part of the message expected. The test puts --headless in front,
// except for rows that begin with balance.
struct RefusedOptionCase {
    std::vector<std::string> arguments;
    const char* message;
};

TEST_F(CommandLineTest, OptionsOutOfRangeAreRefusedWithTwoAndAPlainRange) {
    // The upper bounds quoted are the largest values of the integer types: 2^63 - 1 for frames,
    // 2^31 - 1 for counts and 2^64 - 1 for seeds. Most rows carry --max-frames 1, so a run that
    // wrongly accepted the option would still end.
    const RefusedOptionCase cases[] = {
        {{"--max-frames", "100000000000000000000"},
         "expected a whole number from 0 to 9223372036854775807; got 100000000000000000000"},
        {{"--max-frames", "-1"}, "expected a whole number from 0 to 9223372036854775807; got -1"},
        {{"--max-frames", "1e3"}, "expected a whole number from 0 to 9223372036854775807; got 1e3"},
        {{"--max-frames", "1", "--levels", "0"}, "expected a whole number from 1 to 2147483647; got 0"},
        {{"--max-frames", "1", "--seed", "-1"}, "expected a whole number from 0 to 18446744073709551615; got -1"},
        {{"--max-frames", "1", "--dt", "1/0"}, "expected seconds as a number or a fraction, e.g. 0.02 or 1/30; got 1/0"},
        {{"--max-frames", "1", "--dt", "1/10"}, "--dt 0.1 is out of range"},
        {{"--max-frames", "1", "--now", "0000-06-01T12:00:00"}, "from the years 1970 to 9998"},
        {{"--max-frames", "1", "--now", "9999-12-31T23:59:59"}, "from the years 1970 to 9998"},
        {{"--levels", "3"}, "--levels alone would never end the run"},
        {{"--max-frames", "1", "--cars", "0"}, "expected a whole number from 1 to 2147483647; got 0"},
        {{"balance", "--seed", "-1"}, "expected a whole number from 0 to 18446744073709551615; got -1"},
    };
    for (const RefusedOptionCase& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = c.arguments;
        // The subcommand has to stay the first argument, and it plays without a window anyway.
        if (arguments.front() != "balance") arguments.insert(arguments.begin(), "--headless");
        const GameOutput output = RunGame(arguments, Scratch());
        EXPECT_EQ(output.exitCode, 2);
        EXPECT_THAT(output.errors, HasSubstr(c.message));
        // No message may spell out a huge number in full. The longest figure a row legitimately
        // quotes has 21 digits.
        EXPECT_THAT(output.errors, testing::Not(testing::ContainsRegex("[0-9]{30}")));
    }
}

TEST_F(CommandLineTest, FractionsAndTheEdgesOfTheCalendarAreAccepted) {
    // The two dates are the first and last seconds of the range that the refusals above quote, so
    // both ends count as inside. The first element names its type so that the bare braces after it
    // can be read as vectors too.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--dt", "1/30"}, {"--now", "1970-01-01T00:00:00"}, {"--now", "9998-12-31T23:59:59"}}) {
        std::vector<std::string> run{"--headless", "--max-frames", "3"};
        run.insert(run.end(), arguments.begin(), arguments.end());
        const GameOutput output = RunGame(run, Scratch());
        EXPECT_EQ(output.exitCode, 0) << arguments.back() << ": " << output.errors;
    }
}

TEST_F(CommandLineTest, UnusableInputFilesAreRefusedWithTwoNamingTheFile) {
    const fs::path overflow = Scratch() / "overflow.json";
    // The grammar of JSON allows 1e400, but a double ends near 1.8e308.
    WriteFile(overflow, "{\"control_type_remote\": 1e400}");
    const fs::path deep = Scratch() / "deep.json";
    // Nesting this deep could exhaust the stack of a parser that recurses without a limit. The
    // message expected stops at the same depth as for a script step, since here too one object
    // encloses the arrays.
    WriteFile(deep, "{\"control_type_remote\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}");
    const fs::path directory = Scratch() / "a-directory";
    fs::create_directory(directory);
    const struct {
        const char* option;
        fs::path file;
        std::string message;
    } cases[] = {
        {"--remote-settings", overflow, ": malformed JSON: number overflow"},
        {"--remote-settings", deep, ": /control_type_remote" + ArraysWithinTheLimit() + ": nested more than 64"},
        {"--remote-settings", directory, ": is a directory, not a JSON file"},
        {"--script", directory, ": is not a script file but a directory"},
        {"--script", "/dev/zero", ": is not a script file but a device, pipe or socket"},
    };
    // The directory and the device have to be recognised by their kind before any reading:
    // /dev/zero never comes to an end, so a game that simply read it would hang.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file.string());
        const GameOutput output = RunGame({"--headless", "--max-frames", "1", c.option, c.file.string()}, Scratch());
        EXPECT_EQ(output.exitCode, 2);
        EXPECT_THAT(output.errors, HasSubstr(c.file.string() + c.message));
    }
}

TEST_F(CommandLineTest, WithoutADisplayTheWindowSaysSoAndPointsToHeadless) {
    // The run has neither --headless nor a frame limit, so it must fail at opening the window. The
    // display variables and SDL's choice of video driver are given no value, which keeps a desktop
    // session on the test machine from supplying one.
    const GameOutput output =
        RunGame({"--data-dir", (Scratch() / "data").string()}, Scratch(),
                {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(output.exitCode, 5);
    EXPECT_THAT(output.errors, HasSubstr("--headless"));
}

TEST_F(CommandLineTest, AMissingContentDirectoryIsReportedAsSuch) {
    const GameOutput output = RunGame(
        {"--headless", "--max-frames", "1", "--content", (Scratch() / "nowhere").string()}, Scratch());
    EXPECT_EQ(output.exitCode, 2);
    // The message must name the directory itself, not the first file that could not be found
    // inside it.
    EXPECT_THAT(output.errors, HasSubstr("the content directory '" + (Scratch() / "nowhere").string() + "' does not exist"));
}

}  // namespace
}  // namespace app_tests
