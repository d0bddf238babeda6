/*
 * Runs a script's steps against the game as its frames go by. Deliver hands the session's frame
 * number and observed state to RunDueSteps, which visits the current step with a StepRunner. Input
 * steps act through the pointer or the focus and finish at once, while waits can take several
 * calls. Steps follow each other within one frame until one is not done, and that one is tried
 * again in the next call. Progress is kept in the player, as a StepRunner lasts for a single
 * visit.
 */
#include "app/ScriptPlayer.h"

#include <cmath>
#include <sstream>
#include <string>

#include "app/ApplicationFocus.h"
#include "app/GameNames.h"
#include "app/GameSession.h"
#include "app/ScriptPointer.h"

namespace app {
namespace {

std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

// Runs one step in one frame; returns true when the step is done and the script moves on.
struct ScriptPlayer::StepRunner {
    ScriptPlayer& player;
    const ScriptStep& step;
    std::int64_t framesWaited;
    const ObservedGame& game;

    bool operator()(const WaitStep& wait) const { return framesWaited >= player.FramesFor(wait.seconds); }
    bool operator()(const WaitFramesStep& wait) const { return framesWaited >= wait.frames; }
    bool operator()(const WaitForStep& wait) const {
        // Looked at before the timeout, so a condition met on the last frame still counts. With a
        // 60 s timeout at 1/60 s a frame, the step throws once 3600 frames have passed since it
        // began; a timeout of 0 allows a single look.
        if (Seen(wait)) return true;
        if (framesWaited < player.FramesFor(wait.timeoutSeconds)) return false;
        const std::string wanted = wait.state    ? "state " + std::string(LevelStateName(*wait.state))
                                   : wait.screen ? "screen " + std::string(ScreenTypeName(*wait.screen))
                                                 : "event " + *wait.event;
        throw ScriptTimeout(player.Where(step) + "wait_for " + wanted + " timed out after " +
                            FormatSeconds(wait.timeoutSeconds) + " s; the level state is " +
                            std::string(LevelStateName(game.State())) + " and the screen " +
                            std::string(ScreenTypeName(game.Screen())));
    }
    bool Seen(const WaitForStep& wait) const {
        if (wait.state) return game.State() == *wait.state;
        if (wait.screen) return game.Screen() == *wait.screen;
        const std::optional<std::int64_t> raised = game.TimesRaised(*wait.event);
        if (!raised) {
            throw std::runtime_error("\"" + *wait.event +
                                     "\" is not an event the trace follows; name one as the trace's event records "
                                     "do, e.g. TutorialEvents.OnBeforeOvertake");
        }
        // The first look only stores the count, so earlier raises do not satisfy the wait: with 2
        // on record, it ends when the count reaches 3.
        if (!player._raisedWhenStepBegan) player._raisedWhenStepBegan = *raised;
        return *raised > *player._raisedWhenStepBegan;
    }
    bool operator()(const PressStep& press) const {
        player._pointer.Press(press.position);
        return true;
    }
    bool operator()(const ReleaseStep&) const {
        player._pointer.Release();
        return true;
    }
    bool operator()(const DragStep& drag) const {
        player._pointer.Drag(drag.delta);
        return true;
    }
    bool operator()(const ClickStep& click) const {
        player._pointer.Click(click.buttonName);
        return true;
    }
    bool operator()(const ScreenshotStep& screenshot) const {
        // Without a screenshot target the step still counts as done, so the script goes on.
        if (player._screenshots) player._screenshots->SaveScreenshot(screenshot.file);
        return true;
    }
    bool operator()(const AppStep& app) const {
        player._focus.SetPaused(app.paused);
        return true;
    }
};

ScriptPlayer::ScriptPlayer(const Script& script, ScriptPointer& pointer, ApplicationFocus& focus, double frameSeconds)
    : _script(script), _pointer(pointer), _focus(focus), _frameSeconds(frameSeconds) {}

void ScriptPlayer::RunDueSteps(std::int64_t frame, const ObservedGame& game) {
    while (!Finished()) {
        const ScriptStep& step = _script.steps[_next];
        // A negative value marks a step not begun yet, so its first try sees 0 frames waited.
        if (_stepBegan < 0) _stepBegan = frame;
        bool done = false;
        try {
            done = std::visit(StepRunner{*this, step, frame - _stepBegan, game}, step.action);
        } catch (const ScriptTimeout&) {
            // Its message already starts with the step's place, which the handler below adds to
            // other errors.
            throw;
        } catch (const std::runtime_error& error) {
            throw ScriptError(Where(step) + error.what());
        }
        if (!done) return;
        ++_next;
        // Both are cleared for the next step, or it would count frames from this step's start and
        // compare events with an old count.
        _stepBegan = -1;
        _raisedWhenStepBegan.reset();
    }
}

// Rounds up to whole frames: at 1/60 s a frame, 0.025 s is 1.5 frames and becomes 2, and 0 s stays
// 0.
std::int64_t ScriptPlayer::FramesFor(double seconds) const {
    // The small allowance keeps 0.5 s at 1/60 s from becoming 31 frames through rounding.
    return static_cast<std::int64_t>(std::ceil(seconds / _frameSeconds - 1e-9));
}

std::string ScriptPlayer::Where(const ScriptStep& step) const {
    return _script.fileName + ":" + std::to_string(step.line) + ": ";
}

void ScriptPlayer::Deliver(GameSession& session) { RunDueSteps(session.Frame(), session.Observer()); }

}  // namespace app
