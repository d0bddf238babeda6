// How the executable finds and loads its window module, and what it says when it cannot.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/WindowModule.h"
#include "support/TemporaryDirectory.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;

TEST(WindowModuleTest, TheInstalledModuleIsLookedForInTheLibraryFolderBesideTheExecutable) {
    const std::vector<fs::path> candidates = app::WindowModuleCandidates("/opt/game/bin", "../lib/passing-lane");
    const std::vector<fs::path> expected{"/opt/game/bin/passing-lane-window.so",
                                         "/opt/game/lib/passing-lane/passing-lane-window.so"};
    EXPECT_EQ(candidates, expected);
}

// A shared library that is not the window module: the C++ runtime this test runs on.
fs::path SomeOtherSharedLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&std::terminate), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

TEST(WindowModuleTest, AMissingOrBrokenModuleIsNoWindowAndSaysWhatIsWrong) {
    testing_support::TemporaryDirectory root;
    const fs::path notALibrary = root.Path() / "broken" / app::kWindowModuleFile;
    fs::create_directories(notALibrary.parent_path());
    std::ofstream(notALibrary) << "not a shared object";
    const fs::path missing = root.Path() / "missing" / app::kWindowModuleFile;

    struct Case {
        std::vector<fs::path> candidates;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{missing, root.Path() / "lib" / app::kWindowModuleFile},
         {"window module is missing", missing.string(), (root.Path() / "lib").string()}},
        // The first file that is there is the one loaded: a broken one is not skipped.
        {{missing, notALibrary, SomeOtherSharedLibrary()}, {"cannot be loaded", notALibrary.string()}},
        {{SomeOtherSharedLibrary()}, {"is not the game's window module", SomeOtherSharedLibrary().string()}},
    };
    for (const Case& c : cases) {
        std::ostringstream out, errors;
        const app::ExitCode code = app::RunWindowModule(c.candidates, app::WindowedOptions{}, out, errors);
        EXPECT_EQ(code, app::ExitCode::NoWindow) << errors.str();
        const std::string message = errors.str();
        for (const std::string& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_NE(message.find("--headless"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
}  // namespace app_tests
