// The game in a window under a real (or virtual) display: screenshots of what a player sees, and
// a scripted run whose trace is the headless run's. Skipped where there is no display; script/test
// runs them under xvfb-run with Mesa's software renderer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "HeadlessDrive.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;

// Screenshot steps name their files from the working directory; the tests put them in the scratch one.
std::string InDirectory(std::string script, const fs::path& directory) {
    const std::string path = directory.string();
    for (std::size_t at = script.find("SHOTS"); at != std::string::npos; at = script.find("SHOTS", at + path.size())) {
        script.replace(at, 5, path);
    }
    return script;
}

// A step the engine accepts and that makes the level short to run in a software renderer.
constexpr const char* kStep = "0.05";

// The first launch: the main screen, the drive, the tutorial's overtake and the result.
constexpr const char* kFirstLaunch = R"({"wait_for": {"screen": "Main"}, "timeout": 5}
{"wait": 0.5}
{"screenshot": "SHOTS/main.png"}
{"click": "TapToStartButton"}
{"wait_for": {"state": "Move"}, "timeout": 20}
{"wait": 1.5}
{"screenshot": "SHOTS/drive.png"}
{"wait_for": {"event": "TutorialEvents.OnBeforeOvertake"}, "timeout": 60}
{"press": [0.5, 0.7]}
{"wait_for": {"event": "TutorialEvents.OnOvertakeFinished"}, "timeout": 30}
{"release": true}
{"wait_for": {"screen": "Result"}, "timeout": 120}
{"wait": 2}
{"screenshot": "SHOTS/result.png"}
{"click": "ClaimButton"}
{"wait_for": {"screen": "Main"}, "timeout": 10}
)";

// README's crash picture: level 2, held in the oncoming lane until the player crashes and the car
// knocked away strikes another, which explodes (at the step and seed the picture is made with).
constexpr const char* kCrashArguments[] = {"--level", "level_2", "--seed", "9", "--dt", kStep};

std::string CrashScript(const fs::path& directory) {
    std::ifstream in(fs::path(PL_SHIPPED_CONTENT_DIR).parent_path() / "docs" / "crash.jsonl");
    std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string shot = "docs/crash.png";
    const std::size_t at = script.find(shot);
    if (at != std::string::npos) script.replace(at, shot.size(), (directory / "crash.png").string());
    return script;
}

struct Rgb {
    int r, g, b;
};

/// A screenshot read back, with the questions the checks ask of a region of it.
class Picture {
public:
    explicit Picture(const fs::path& file) {
        int channels = 0;
        _pixels.reset(stbi_load(file.string().c_str(), &_width, &_height, &channels, 3));
    }
    [[nodiscard]] bool Loaded() const { return _pixels != nullptr; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    /// Share of the pixels in the region (fractions of the picture, top-left origin) that `matches`.
    template <typename Matches>
    [[nodiscard]] double Share(double left, double top, double right, double bottom, Matches matches) const {
        long hits = 0, total = 0;
        for (int y = static_cast<int>(top * _height); y < static_cast<int>(bottom * _height); ++y) {
            for (int x = static_cast<int>(left * _width); x < static_cast<int>(right * _width); ++x) {
                hits += matches(At(x, y)) ? 1 : 0;
                ++total;
            }
        }
        return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
    }
    /// Distinct colours, each channel cut to 32 levels.
    [[nodiscard]] std::size_t Colours() const {
        std::set<int> seen;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const Rgb c = At(x, y);
                seen.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            }
        }
        return seen.size();
    }

private:
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    [[nodiscard]] Rgb At(int x, int y) const {
        const unsigned char* p = _pixels.get() + (static_cast<std::size_t>(y) * _width + x) * 3;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<unsigned char, Free> _pixels;
    int _width = 0, _height = 0;
};

bool IsAsphalt(const Rgb& c) {
    return c.r > 30 && c.r < 110 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 14;
}
bool IsCarRed(const Rgb& c) { return c.r > 120 && c.g < 70 && c.b < 80; }
bool IsLabelWhite(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsFire(const Rgb& c) { return c.r > 200 && c.g > 70 && c.g < 180 && c.b < 100; }

class WindowedRunTest : public HeadlessDriveTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; script/test runs these under xvfb-run";
    }

    /// Runs the windowed game in the scratch directory (where the screenshots land) and reads its trace.
    Trace DriveWindowed(const fs::path& data, const std::string& traceName, const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"--data-dir", data.string(), "--trace", (Scratch() / traceName).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // The display and sound drivers keep memory until the process ends, which is theirs to keep.
        const GameOutput output =
            RunGame(command, Scratch(), {{"ASAN_OPTIONS", "detect_leaks=0"}, {"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(output.exitCode, 0) << output.errors;
        return Trace::FromFile(Scratch() / traceName);
    }

    [[nodiscard]] Picture Screenshot(const std::string& name) const {
        Picture picture(Scratch() / name);
        EXPECT_TRUE(picture.Loaded()) << name << " was not written";
        return picture;
    }
};

TEST_F(WindowedRunTest, ScreenshotsShowTheRoadTheCarsAndTheLabelsAndTheTraceIsTheHeadlessOne) {
    const fs::path first = Write("first.jsonl", InDirectory(kFirstLaunch, Scratch()));
    const std::vector<std::string> arguments{"--script", first.string(), "--dt", kStep};
    const Trace windowed = DriveWindowed(Data("window"), "window.jsonl", arguments);
    const Trace headless = Drive(Data("headless"), "headless.jsonl", arguments);
    ASSERT_FALSE(windowed.Records().empty());
    // Not EXPECT_EQ: a difference would print both traces whole.
    EXPECT_TRUE(windowed.Records() == headless.Records());

    const Picture main = Screenshot("main.png");
    const Picture drive = Screenshot("drive.png");
    const Picture result = Screenshot("result.png");
    std::vector<std::string> crashArguments{"--script", Write("crash.jsonl", CrashScript(Scratch())).string()};
    crashArguments.insert(crashArguments.end(), std::begin(kCrashArguments), std::end(kCrashArguments));
    DriveWindowed(Data("crash"), "crash-trace.jsonl", crashArguments);
    const Picture crash = Screenshot("crash.png");

    for (const Picture* picture : {&main, &drive, &result, &crash}) {
        if (!picture->Loaded()) continue;
        EXPECT_EQ(picture->Width() * 16, picture->Height() * 9) << "the window is portrait, 9:16";
        EXPECT_GT(picture->Colours(), 40u) << "a blank or flat frame";
    }
    // The road fills the lower half behind the player's red car on every drive frame.
    for (const Picture* picture : {&drive, &crash}) {
        EXPECT_GT(picture->Share(0.0, 0.5, 1.0, 1.0, IsAsphalt), 0.3);
        EXPECT_GT(picture->Share(0.2, 0.45, 0.8, 0.8, IsCarRed), 0.1);
    }
    EXPECT_GT(crash.Share(0.0, 0.0, 1.0, 0.5, IsFire), 0.005) << "the explosion's fire is not drawn";
    EXPECT_GT(main.Share(0.0, 0.35, 1.0, 1.0, IsCarRed), 0.01);
    // Labels: the level number near the top of the main screen, the speed readout at the bottom
    // left of the drive, the result's headline.
    EXPECT_GT(main.Share(0.2, 0.15, 0.8, 0.28, IsLabelWhite), 0.05);
    EXPECT_GT(drive.Share(0.0, 0.88, 0.2, 0.95, IsLabelWhite), 0.05);
    EXPECT_GT(result.Share(0.1, 0.13, 0.9, 0.22, IsLabelWhite), 0.05);
}

}  // namespace
}  // namespace app_tests
