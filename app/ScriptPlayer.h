#pragma once
// Runs a drive script frame by frame. At the start of every frame the runner asks it to run the
// steps that are due: pointer and app steps run at once (their input reaches the game this frame)
// and the script goes on to the next step in the same frame; a wait holds the script until its
// frame has come, a wait_for until the game shows the state, the screen or the event it waits for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/FrameInput.h"
#include "app/ObservedGame.h"
#include "app/Script.h"

namespace app {

class ApplicationFocus;
class ScriptPointer;

/// Whatever can picture the frame just drawn; a headless run has none and skips screenshot steps.
class ScreenshotSink {
public:
    virtual ~ScreenshotSink() = default;
    /// Writes the frame as a PNG; throws std::runtime_error saying why it cannot.
    virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
};

/// A wait_for step did not see its condition within its timeout; the message names the line.
class ScriptTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptPlayer final : public FrameInput {
public:
    /// `frameSeconds` is the runner's fixed unscaled step; waits are counted in whole frames of it.
    ScriptPlayer(const Script& script, ScriptPointer& pointer, ApplicationFocus& focus, double frameSeconds);

    /// Where screenshot steps go from now on; none (the default) skips them. Must outlive the player.
    void SetScreenshotSink(ScreenshotSink* sink) { _screenshots = sink; }

    /// Runs the steps due at the start of `frame` (the runner's count, from 1). Throws ScriptError
    /// when a step cannot run, ScriptTimeout when a wait_for is out of time; both name the line.
    void RunDueSteps(std::int64_t frame, const ObservedGame& game);
    /// Runs the steps due at the start of the session's current frame.
    void Deliver(GameSession& session) override;
    /// Every step has run: the run ends after this frame.
    [[nodiscard]] bool Finished() const { return _next >= _script.steps.size(); }

private:
    struct StepRunner;

    /// Whole frames that cover `seconds` of unscaled time.
    [[nodiscard]] std::int64_t FramesFor(double seconds) const;
    [[nodiscard]] std::string Where(const ScriptStep& step) const;

    const Script& _script;
    ScriptPointer& _pointer;
    ApplicationFocus& _focus;
    double _frameSeconds;
    ScreenshotSink* _screenshots = nullptr;
    std::size_t _next = 0;
    /// Frame at which the step at _next became the current one; -1 until it has.
    std::int64_t _stepBegan = -1;
    /// For a wait_for event: how often the event had been raised when the step began.
    std::optional<std::int64_t> _raisedWhenStepBegan;
};

}  // namespace app
