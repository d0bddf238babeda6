#pragma once
// The window, the picture and the sound live in a module of their own (passing-lane-window.so)
// that the executable loads only when a window is asked for, so a headless run never maps SDL2,
// OpenGL, OpenAL or what they pull in. The module is built with the executable and installed
// beside it; it takes the game's code from the executable.

#include <filesystem>
#include <ostream>
#include <vector>

#include "app/ExitCode.h"
#include "app/WindowedOptions.h"

/// The module's one entry point: plays the game in a window (app::RunWindowed) and returns its
/// exit code. The options and streams are the executable's own; the module is built with it.
extern "C" int pl_window_module_run(const app::WindowedOptions* options, std::ostream* out, std::ostream* errors);

namespace app {

inline constexpr const char* kWindowModuleFile = "passing-lane-window.so";

/// The files looked at, in order, for an executable in `executableDirectory`: beside it (the build
/// tree), then the installed library folder (`installedModuleDirectory` is relative to the
/// executable's folder).
[[nodiscard]] std::vector<std::filesystem::path> WindowModuleCandidates(
    const std::filesystem::path& executableDirectory, const std::filesystem::path& installedModuleDirectory);

/// Loads the module from the first candidate that exists and plays in a window. A module that is
/// missing or cannot be loaded is the window being unavailable (exit 5), with a message saying
/// which files were looked for, what went wrong and what to do.
[[nodiscard]] ExitCode RunWindowModule(const std::vector<std::filesystem::path>& candidates,
                                       const WindowedOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace app
