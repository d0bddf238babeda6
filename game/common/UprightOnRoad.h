#pragma once
// The road path's rotation looks along the road with its up axis on the road normal
// (bezier/RoadPath.h); composed on its right, these stand a car on the road upright. They are
// worked out once: cars are placed on the road every frame.

#include "engine/math/Math.h"

/// Nose along the direction of travel.
[[nodiscard]] inline const engine::Quaternion& UprightOnRoad() {
    static const engine::Quaternion upright = engine::Euler(0.0f, 0.0f, 90.0f);
    return upright;
}

/// Nose against the direction of travel, as oncoming traffic drives.
[[nodiscard]] inline const engine::Quaternion& UprightAgainstTheRoad() {
    static const engine::Quaternion turnedRound = engine::Euler(0.0f, 180.0f, 270.0f);
    return turnedRound;
}
