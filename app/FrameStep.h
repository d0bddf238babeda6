#pragma once
// The one rule for a run's fixed frame step, whichever way the game runs.

namespace app {

/// Throws RunFailure (bad input) saying why unless `frameSeconds` is above 0 and at most
/// HeadlessOptions::kMaxFrameSeconds.
void CheckFrameStep(double frameSeconds);

}  // namespace app
