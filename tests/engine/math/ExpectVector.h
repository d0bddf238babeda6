#pragma once

#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace engine {

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// Two quaternions stand for the same rotation when they move the basis vectors alike
/// (q and -q included).
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                               float tolerance = 1e-5f) {
    ExpectNear(actual * Vectors::Right, expected * Vectors::Right, tolerance);
    ExpectNear(actual * Vectors::Up, expected * Vectors::Up, tolerance);
    ExpectNear(actual * Vectors::Forward, expected * Vectors::Forward, tolerance);
}

}  // namespace engine
