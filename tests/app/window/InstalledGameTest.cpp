// The installed game, as `cmake --install` lays it out: it opens its window with the module from
// its library folder, and says what is missing without it. Skipped where there is no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameProcess.h"
#include "support/TemporaryDirectory.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;

TEST(InstalledGameTest, OpensItsWindowWithTheInstalledModuleAndSaysSoWhenTheModuleIsGone) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; script/test runs these under xvfb-run";
    testing_support::TemporaryDirectory scratch;
    const fs::path prefix = scratch.Path() / "stage";
    const GameOutput installed =
        RunProgram(PL_CMAKE_COMMAND, {"--install", PL_BUILD_DIRECTORY, "--prefix", prefix.string()}, scratch.Path());
    ASSERT_EQ(installed.exitCode, 0) << installed.errors;
    const fs::path game = prefix / "bin" / "passing-lane";
    const fs::path module = prefix / PL_INSTALLED_MODULE_DIRECTORY / "passing-lane-window.so";
    ASSERT_TRUE(fs::exists(module)) << installed.out;
    ASSERT_FALSE(fs::exists(game.parent_path() / module.filename()));

    // The display and sound drivers keep memory until the process ends, which is theirs to keep.
    const std::vector<EnvironmentChange> environment{{"ASAN_OPTIONS", "detect_leaks=0"}, {"ALSOFT_DRIVERS", "null"}};
    // A scripted run: a window of a parallel test taking the focus would pause an unscripted one
    // for good. The script ends the run once the main screen is up.
    const fs::path script = scratch.Path() / "main_screen.jsonl";
    std::ofstream(script) << R"({"wait_for": {"screen": "Main"}, "timeout": 5})" << '\n';
    const std::vector<std::string> arguments{"--data-dir", (scratch.Path() / "data").string(), "--script",
                                             script.string()};
    const GameOutput played = RunProgram(game, arguments, scratch.Path(), environment);
    EXPECT_EQ(played.exitCode, 0) << played.errors;

    fs::remove(module);
    const GameOutput without = RunProgram(game, arguments, scratch.Path(), environment);
    EXPECT_EQ(without.exitCode, 5);
    EXPECT_NE(without.errors.find("the window module is missing"), std::string::npos) << without.errors;
    EXPECT_NE(without.errors.find(module.lexically_normal().string()), std::string::npos) << without.errors;
}

}  // namespace
}  // namespace app_tests
