#pragma once
// Paths whose shape is known in closed form, and vector assertions for the path tests.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "bezier/RoadPath.h"

namespace bezier::testing {

using engine::Vector3;

inline RoadAnchor Anchor(Vector3 position, std::optional<Vector3> handleIn = std::nullopt,
                         std::optional<Vector3> handleOut = std::nullopt) {
    return RoadAnchor{position, handleIn, handleOut};
}

enum class Turn { Left, Right };

/// A flat quarter circle of `radius` about the origin, from (radius, 0, 0) heading +z, drawn with
/// `segments` cubic segments whose handles have the standard length 4/3 tan(angle / 4) radius.
/// Turning left its centre lies to the left of the direction of travel (-x at the start).
inline RoadPathDescription QuarterCircle(float radius, int segments, Turn turn) {
    const float side = turn == Turn::Left ? 1.0f : -1.0f;
    const float step = 0.5f * std::numbers::pi_v<float> / static_cast<float>(segments);
    const float handle = 4.0f / 3.0f * std::tan(step / 4.0f) * radius;
    RoadPathDescription description;
    for (int i = 0; i <= segments; ++i) {
        const float angle = step * static_cast<float>(i);
        const Vector3 position(radius * std::cos(angle), 0.0f, side * radius * std::sin(angle));
        const Vector3 tangent(-std::sin(angle), 0.0f, side * std::cos(angle));
        description.anchors.push_back(Anchor(position, -tangent * handle, tangent * handle));
    }
    return description;
}

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    const float error = glm::distance(actual, expected);
    if (error <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is "
                                         << error << " from (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << "), tolerance " << tolerance;
}

/// Same rotation, q or -q, compared on the components (an angle via acos is blunt near 0).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected) {
    if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << engine::Angle(actual, expected) << " degrees";
}

}  // namespace bezier::testing
