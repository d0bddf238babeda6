#pragma once
// Where the real length of each frame comes from: a fixed step for headless runs and tests (the
// same inputs give the same frames), or the wall clock for a window, paced to the target frame rate.

#include <chrono>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Real seconds since the previous frame began (blocks when pacing to a frame rate).
    virtual float NextFrame() = 0;
};

class FixedClock final : public FrameClock {
public:
    /// `stepSeconds` > 0, typically 1/60.
    explicit FixedClock(float stepSeconds) : _stepSeconds(stepSeconds) {}
    float NextFrame() override { return _stepSeconds; }

private:
    float _stepSeconds;
};

class RealClock final : public FrameClock {
public:
    /// With `targetFrameRate` > 0 a frame lasts at least 1 / targetFrameRate seconds.
    void SetTargetFrameRate(int targetFrameRate) { _targetFrameRate = targetFrameRate; }
    float NextFrame() override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _previous = Clock::now();
    int _targetFrameRate = 0;
};

}  // namespace engine
