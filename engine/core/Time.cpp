/*
 * Advances the frame clock: BeginFrame clamps the real delta and derives scaled time from it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) {
    scale = std::max(scale, 0.0f);
    if (scale == _timeScale) return;
    // Stored before raising, so listeners reading TimeScale see the new value.
    _timeScale = scale;
    OnTimeScaleChanged.Raise(scale);
}

void Time::BeginFrame(float realDeltaSeconds) {
    _unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, kMaxRealDeltaTime);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _scaledTime += _deltaTime;
    _realtime += _unscaledDeltaTime;
    ++_frameCount;
}

}  // namespace engine
