#pragma once
// Scalar, vector and colour interpolation and smoothing. Every interpolation here clamps its
// parameter to [0, 1].

#include "engine/math/Math.h"

namespace engine {

/// `value` clamped to [0, 1].
float Clamp01(float value);

/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
/// Component-wise Lerp with t clamped to [0, 1].
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
/// Component-wise Lerp of r, g, b and a with t clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);

/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

/// Steps `current` towards `target` by at most `maxDelta` (>= 0), landing exactly on it.
float MoveTowards(float current, float target, float maxDelta);

/// Critically damped smoothing towards `target`: `velocity` (units/s) is carried between calls,
/// `smoothTime` (s, e.g. 0.1 to 0.5) is roughly the time to get there, `deltaTime` is the
/// frame's step (s). Never passes the target: on reaching it, returns it and zeroes `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
