/*
 * Stateless interpolation and smoothing helpers. The Lerp overloads and InverseLerp share Clamp01,
 * while SmoothDamp keeps its state in the caller's velocity.
 */
#include "engine/math/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero below.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and rounding: with a step of 3 towards 10, 5
    // becomes 8 and 8 becomes 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return target > current ? current + maxDelta : current - maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite, at most 20000, for a zero or negative smoothTime.
    const float clampedTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / clampedTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): at x = 1 it gives about 0.3683 against 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    const float result = target + (change + temp) * decay;

    const bool passedFromBelow = target > current && result > target;
    const bool passedFromAbove = target <= current && result <= target;
    if (passedFromBelow || passedFromAbove) {
        velocity = 0.0f;
        return target;
    }
    return result;
}

}  // namespace engine
