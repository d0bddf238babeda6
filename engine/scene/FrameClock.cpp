/*
 * Measures each frame on the steady clock, sleeping first when a target rate is set.
 */
#include "engine/scene/FrameClock.h"

#include <thread>

namespace engine {

float RealClock::NextFrame() {
    if (_targetFrameRate > 0) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _targetFrameRate));
        // Counted from the previous frame's start, so time already spent shortens the sleep.
        std::this_thread::sleep_until(_previous + frame);
    }
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - _previous).count();
    _previous = now;
    return seconds;
}

}  // namespace engine
