#pragma once
// The player's hands on the window, turned into the game's input each frame: the mouse's left
// button and every touch are fingers, the space bar a finger held on the middle of the screen,
// the arrow keys quick sideways swipes; all go through the UI's hit testing as the script's
// pointer does. Pause and resume reach the game through the application focus, inside a frame,
// exactly as the script's app steps do.

#include <vector>

#include "app/FrameInput.h"
#include "engine/backend/platform/InputEvent.h"
#include "engine/math/Math.h"

namespace app {

class WindowInput final : public FrameInput {
public:
    /// Queues a pointer or key event for the next frame; other events are the runner's.
    void Add(const engine::backend::InputEvent& event, const engine::Vector2& drawableSize);
    /// The next frame tells the game the application went to the background, or came back.
    void RequestFocusChange(bool paused) { _focusChange = paused ? FocusChange::Pause : FocusChange::Resume; }
    /// Lifts every finger that is down, as when the window loses focus mid-press.
    void ReleaseAll();

    void Deliver(GameSession& session) override;

private:
    enum class FocusChange { None, Pause, Resume };
    enum class Action { Down, Move, Up };
    struct Pointer {
        Action action;
        int id;
        engine::Vector2 position;
    };
    struct Held {
        int id;
        engine::Vector2 position;
    };

    void Queue(Action action, int id, const engine::Vector2& position);

    std::vector<Pointer> _queue;
    std::vector<Held> _held;
    FocusChange _focusChange = FocusChange::None;
};

}  // namespace app
