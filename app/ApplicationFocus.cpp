/*
 * Turns each change of focus into one trace record and one call to the attribution manager, and
 * refuses a repeat of the current state.
 */
#include "app/ApplicationFocus.h"

#include <stdexcept>

#include "app/TraceWriter.h"
#include "game/services/AttributionManager.h"

namespace app {

void ApplicationFocus::SetPaused(bool paused) {
    if (paused == _isPaused) {
        throw std::runtime_error(paused ? "pause while the application is in the background already; resume it first"
                                        : "resume while the application is running; pause it first");
    }
    // State and record come first, so anything traced during the attribution call follows the
    // "app" record.
    _isPaused = paused;
    _trace.Begin("app").Field("focus", paused ? "pause" : "resume").End();
    AttributionManager::Instance().OnApplicationPause(paused);
}

}  // namespace app
