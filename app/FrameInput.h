#pragma once
// Whatever feeds the game its input at the start of a frame: a drive script, the window's real
// pointer and keys. Input goes through the session's pointer and application focus, so every
// source reaches the game the same way.

namespace app {

class GameSession;

class FrameInput {
public:
    virtual ~FrameInput() = default;

    /// Queues this frame's input; called once a frame, before the frame runs.
    virtual void Deliver(GameSession& session) = 0;
};

}  // namespace app
