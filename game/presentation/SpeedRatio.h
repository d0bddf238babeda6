#pragma once
// The car's speed as a share of a top speed, for the readouts that sweep with it.

/// speed / maxSpeed, not clamped; 0 while the top speed is not positive (a movement model that
/// has not started a level yet), so nothing divides by zero.
[[nodiscard]] inline float SpeedRatio(float speed, float maxSpeed) { return maxSpeed > 0.0f ? speed / maxSpeed : 0.0f; }
