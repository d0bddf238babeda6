#pragma once
// A drive script: JSON Lines, one step per line, run in order by the ScriptPlayer.
//
//   {"wait": 1.5}                                   unscaled seconds
//   {"wait_frames": 30}
//   {"wait_for": {"state": "Move"}, "timeout": 10}  or {"screen": "Result"}, or {"event": NAME} for
//                                                   a game event raised after the step began, named
//                                                   as the trace names it; timeout in unscaled
//                                                   seconds, default kDefaultWaitForTimeout
//   {"press": [0.5, 0.8]}                           normalised screen position, (0, 0) top-left;
//   {"press": true}                                 the centre (also null or [])
//   {"release": true}
//   {"drag": [dx, dy]}                              pixels, x right, y down
//   {"click": "StartButton"}                        the active button whose object has that name
//   {"app": "pause"}                                the application goes to the background;
//   {"app": "resume"}                               and comes back
//   {"screenshot": "main.png"}                      the frame just drawn as a PNG (a windowed run;
//                                                   headless runs skip it); takes no frame
//
// Blank lines are skipped; every other line must be one step.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "game/flow/LevelState.h"
#include "game/flow/ScreenTypes.h"

namespace app {

struct WaitStep {
    double seconds = 0.0;
};
struct WaitFramesStep {
    std::int64_t frames = 0;
};
struct WaitForStep {
    static constexpr double kDefaultTimeout = 60.0;
    /// Exactly one of the three is set.
    std::optional<LevelState> state;
    std::optional<ScreenTypes> screen;
    /// An event as the trace names it, e.g. "TutorialEvents.OnBeforeOvertake".
    std::optional<std::string> event;
    double timeoutSeconds = kDefaultTimeout;
};
struct PressStep {
    /// Normalised, (0, 0) at the top-left corner, (1, 1) at the bottom-right; the centre when unset.
    std::optional<engine::Vector2> position;
};
struct ReleaseStep {};
struct DragStep {
    /// Pixels, x to the right, y down (the same way up as press positions).
    engine::Vector2 delta{0.0f, 0.0f};
};
struct ClickStep {
    std::string buttonName;
};

struct AppStep {
    /// True: the application goes to the background; false: it comes back.
    bool paused = false;
};

struct ScreenshotStep {
    /// As written in the script; a relative path is taken from the working directory.
    std::filesystem::path file;
};

using ScriptAction = std::variant<WaitStep, WaitFramesStep, WaitForStep, PressStep, ReleaseStep, DragStep, ClickStep,
                                  AppStep, ScreenshotStep>;

struct ScriptStep {
    /// 1-based line of the step in its file.
    int line = 0;
    ScriptAction action;
};

/// The longest wait or timeout a step may give, in seconds.
inline constexpr int kMaxStepSeconds = 86'400;

struct Script {
    /// The file as named by the user; error messages start with it.
    std::string fileName;
    std::vector<ScriptStep> steps;
};

/// A script that cannot be read or a step that cannot run. The message starts with
/// "file:line: " when a step is to blame.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads every step; throws ScriptError naming the line of the first malformed one.
[[nodiscard]] Script ParseScript(std::istream& in, const std::string& fileName);
/// ParseScript on a file; throws ScriptError when the file cannot be read.
[[nodiscard]] Script LoadScript(const std::filesystem::path& file);

}  // namespace app
