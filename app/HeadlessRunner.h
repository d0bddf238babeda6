#pragma once
// `passing-lane --headless`: the game without a window, at a fixed frame step. Opens the store,
// builds the main scene from the content, then runs frames (script steps, pointer input, one
// scene step, trace) until the script ends, --max-frames have run or --levels have finished.

#include <ostream>

#include "app/ExitCode.h"
#include "app/HeadlessOptions.h"

namespace app {

/// Runs the game as `options` say. The report goes to `out`, every problem to `errors`, each
/// saying what went wrong and what to do; the result is the process's exit code.
[[nodiscard]] ExitCode RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace app
