#pragma once
// What `passing-lane` without --headless was asked to do: the headless run's options (a script,
// a trace, stop conditions) plus how the window keeps time.

#include <filesystem>
#include <ostream>

#include "app/ExitCode.h"
#include "app/HeadlessOptions.h"

namespace app {

struct WindowedOptions : HeadlessOptions {
    /// Step every frame by frameSeconds instead of the time that really passed, and draw frames
    /// as fast as the machine can: what a script or a given --dt asks for, so that the window's
    /// trace is the headless one.
    bool fixedStep = false;
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Plays the game in a window; set by an executable that is built with one.
using WindowedRun = ExitCode (*)(const WindowedOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace app
