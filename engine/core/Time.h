#pragma once
// Frame clock of the scene: scaled and unscaled frame time, the global time scale and the real
// time since start-up.

#include <cstdint>

#include "engine/core/Event.h"

namespace engine {

class Time {
public:
    /// Real frame times above this are cut, so a stall does not launch everything forward.
    static constexpr float kMaxRealDeltaTime = 1.0f / 15.0f;

    /// Scaled seconds of the current frame: real delta × time scale.
    [[nodiscard]] float DeltaTime() const { return _deltaTime; }
    /// Real seconds of the current frame, after the stall cap.
    [[nodiscard]] float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Scaled seconds since start-up.
    [[nodiscard]] double ScaledTime() const { return _scaledTime; }
    /// Real seconds since start-up (not affected by the time scale).
    [[nodiscard]] double RealtimeSinceStartup() const { return _realtime; }
    /// Frames begun since start-up; the first frame is 1.
    [[nodiscard]] std::int64_t FrameCount() const { return _frameCount; }

    [[nodiscard]] float TimeScale() const { return _timeScale; }
    /// Negative scales are clamped to 0.
    void SetTimeScale(float scale);

    [[nodiscard]] int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    /// Begins a frame that lasted `realDeltaSeconds` of real time.
    void BeginFrame(float realDeltaSeconds);

    /// Raised with the new scale whenever the scale changes.
    Event<float> OnTimeScaleChanged;

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _scaledTime = 0.0;
    double _realtime = 0.0;
    std::int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    int _targetFrameRate = -1;
};

}  // namespace engine
