/*
 * Refuses a frame step outside the range above 0 up to 1/15 s; NaN fails both comparisons and is
 * refused too.
 */
#include "app/HeadlessOptions.h"

#include <sstream>

#include "app/RunFailure.h"

namespace app {

void CheckFrameStep(double frameSeconds) {
    if (frameSeconds > 0.0 && frameSeconds <= HeadlessOptions::kMaxFrameSeconds) return;
    std::ostringstream message;
    message << "--dt " << frameSeconds
            << " is out of range; give a step above 0 and at most 1/15 s (the engine cuts longer frames)";
    throw RunFailure{ExitCode::BadInput, message.str()};
}

}  // namespace app
