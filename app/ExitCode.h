#pragma once
// Exit codes of passing-lane. They are part of its command-line interface: scripts and tests
// tell the outcomes apart by them.

namespace app {

enum class ExitCode : int {
    Success = 0,
    /// Something failed that the user's input did not cause (the store, the file system).
    Failure = 1,
    /// A usage error, a problem in the content, the ad settings or the attribution key, or a
    /// malformed or failing script.
    BadInput = 2,
    /// A script's wait_for step ran out of time.
    WaitTimedOut = 3,
    /// Another running game holds the persistent store.
    StoreLocked = 4,
    /// The game was asked for a window and cannot open one: no display, no OpenGL ES 3.0, or a build
    /// without the window.
    NoWindow = 5,
};

[[nodiscard]] constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

}  // namespace app
