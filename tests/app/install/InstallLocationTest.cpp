// Where the game looks for its content and keeps its saves, as a built, an installed and a moved
// game see it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLocation.h"
#include "app/DataDirectory.h"
#include "support/TemporaryDirectory.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;

TEST(ContentLocationTest, ContentNextToTheExecutableComesBeforeTheInstalledOne) {
    testing_support::TemporaryDirectory root;
    const fs::path bin = root.Path() / "bin";
    const fs::path installed = root.Path() / "share" / "passing-lane" / "content";
    fs::create_directories(bin);
    EXPECT_EQ(app::FindContent(bin), std::nullopt) << "a moved game with no content finds none";

    fs::create_directories(installed);
    EXPECT_EQ(app::FindContent(bin), installed);

    fs::create_directories(bin / "content");
    EXPECT_EQ(app::FindContent(bin), bin / "content");

    // A file of that name is not a content directory.
    fs::remove_all(bin / "content");
    fs::remove_all(root.Path() / "share");
    std::ofstream(bin / "content") << "not a folder";
    EXPECT_EQ(app::FindContent(bin), std::nullopt);
}

TEST(UserDataDirectoryTest, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/passing-lane"},
        {nullptr, "/home/p", "/home/p/.local/share/passing-lane"},
        {"", "/home/p", "/home/p/.local/share/passing-lane"},
        {"relative/dir", "/home/p", "/home/p/.local/share/passing-lane"},  // not absolute: ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::UserDataDirectory(c.xdgDataHome, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace app_tests
