/*
 * Checks rotations mostly by what they do to vectors, because q and -q turn a vector alike and
 * their components cannot be compared directly. Euler is tested first, as the tests of
 * EulerAngles, the road poses and Lerp build their rotations with it. CarOnRoad joins LookRotation
 * and Euler into the pose that both road tests examine.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/ExpectVector.h"

namespace engine {
namespace {

TEST(Euler, AppliesZThenXThenY) {
    struct Case {
        Vector3 degrees, input, expected;
    };
    // For {90, 0, 90}, Z turns Right to Up and X then turns Up to Forward. With X first, Right
    // would stay put and Z would leave it at Up.
    const Case cases[] = {
        {{0, 0, 90}, Vectors::Right, Vectors::Up},
        {{90, 0, 0}, Vectors::Forward, -Vectors::Up},
        {{0, 90, 0}, Vectors::Forward, Vectors::Right},
        // Each of these lands elsewhere if the order of the axes is changed.
        {{90, 0, 90}, Vectors::Right, Vectors::Forward},
        {{0, 90, 90}, Vectors::Right, Vectors::Up},
        {{90, 90, 0}, Vectors::Up, Vectors::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.degrees.x << ", " << c.degrees.y << ", "
                                          << c.degrees.z << ")");
        ExpectNear(Euler(c.degrees) * c.input, c.expected);
    }
}

// Measures the shorter way round the circle, so 359.9995 and 0 are 0.0005 apart. The result lies
// between 0 and 180.
float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(EulerAngles, GivesBackWrappedAnglesAwayFromGimbalLock) {
    struct Case {
        Vector3 degrees;
        Vector3 expected;
    };
    // Negative angles come back with 360 added, and 370 comes back as 10. The X angles stay
    // between -90 and 90; beyond that a different triple describes the same rotation, and
    // comparing angle by angle would fail.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-20, -170, 200}, {340, 190, 200}},
        {{10, 370, -30}, {10, 10, 330}},
        {{-80, 120, -100}, {280, 120, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z);
        const Vector3 angles = EulerAngles(Euler(c.degrees));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
            EXPECT_LT(AngleDistance(angles[axis], c.expected[axis]), 1e-3f) << "axis " << axis;
        }
    }
}

TEST(EulerAngles, RebuildsTheSameRotationAtAndNearGimbalLock) {
    // At X = 90 or -90 the Y and Z turns share an axis, so many pairs of angles give one rotation.
    // That is why the rebuilt rotation is compared and not the angles.
    const Vector3 cases[] = {{90, 30, 0},     {90, 30, 50},      {-90, 0, 40},
                             {89.5f, 10, 20}, {-89.9f, 200, 75}, {89.99f, -40, 120}};
    for (const Vector3& degrees : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << degrees.x << ", " << degrees.y << ", " << degrees.z);
        const Quaternion rotation = Euler(degrees);
        ExpectSameRotation(Euler(EulerAngles(rotation)), rotation);
    }
}

TEST(LookRotation, MapsForwardUpAndTheirCross) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 expectedUp;
    };
    // For forward {1, 1, 0}, Up less its part along forward is {-0.5, 0.5, 0}, which normalises to
    // {-s, s, 0}.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {Vectors::Forward, Vectors::Up, Vectors::Up},
        {{3, 0, 0}, Vectors::Up, Vectors::Up},
        {{0, 0, -1}, {0, 2, 0}, Vectors::Up},
        {{0, 0, 1}, {0, 1, 1}, Vectors::Up},  // up is orthogonalised against forward
        {{1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {{1, 1, 0}, Vectors::Up, {-s, s, 0}},
        // An up along forward falls back to world up, or to world forward for a vertical forward.
        {{0, 0, 2}, {0, 0, 1}, Vectors::Up},
        {{0, 1, 0}, {0, 1, 0}, Vectors::Forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward " << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        const Quaternion r = LookRotation(c.forward, c.up);
        const Vector3 f = glm::normalize(c.forward);
        ExpectNear(r * Vectors::Forward, f);
        ExpectNear(r * Vectors::Up, c.expectedUp);
        // Up cross forward gives right in this convention: {0, 1, 0} x {0, 0, 1} = {1, 0, 0}.
        // Swapping the operands would flip the sign.
        ExpectNear(r * Vectors::Right, glm::cross(c.expectedUp, f));
    }
}

TEST(LookRotation, ZeroForwardGivesIdentity) {
    // A zero vector has no direction and cannot be normalised, so the result is a fixed rotation.
    ExpectSameRotation(LookRotation(Vectors::Zero, Vectors::Up), IdentityRotation());
}

// A road path's rotation at a point is LookRotation(tangent, n) with n the right-hand normal; a
// car placed with that rotation times Euler(0, 0, 90) must stand upright along the road.
struct CarPose {
    Vector3 forward, up, right;
};

CarPose CarOnRoad(const Vector3& tangent) {
    const Vector3 t = glm::normalize(tangent);
    // The tangent must not be vertical: its cross product with Up would be zero and could not be
    // normalised.
    const Vector3 n = glm::normalize(glm::cross(Vectors::Up, t));
    // The right-hand factor acts first. It turns the car's Right to Up, and LookRotation, given n
    // as its up, carries that on to n. Reversing the product would roll about the world's Z axis
    // instead of the car's own.
    const Quaternion car = LookRotation(t, n) * Euler(0, 0, 90);
    return {car * Vectors::Forward, car * Vectors::Up, car * Vectors::Right};
}

TEST(RoadRotation, StandsCarUprightAlongALevelCurvedRoad) {
    constexpr int kSamples = 16;
    for (int i = 0; i < kSamples; ++i) {
        // Sixteen headings, 22.5 degrees apart, cover the full circle.
        const float heading = 2.0f * 3.14159265f * static_cast<float>(i) / kSamples;
        // Tangent of a circle, with a length that is not 1.
        const Vector3 tangent{3.0f * std::cos(heading), 0.0f, -3.0f * std::sin(heading)};
        SCOPED_TRACE(::testing::Message() << "heading " << heading << " rad");
        const Vector3 t = glm::normalize(tangent);
        const CarPose pose = CarOnRoad(tangent);
        ExpectNear(pose.forward, t);
        ExpectNear(pose.up, Vectors::Up);
        ExpectNear(pose.right, glm::normalize(glm::cross(Vectors::Up, t)));
    }
}

TEST(RoadRotation, TiltsCarWithAClimbingRoad) {
    const Vector3 t = glm::normalize(Vector3{1.0f, 0.5f, 2.0f});
    const CarPose pose = CarOnRoad(t);
    ExpectNear(pose.forward, t);
    ExpectNear(pose.right, glm::normalize(glm::cross(Vectors::Up, t)));
    // On a slope the car's up is world up less its part along the road, which keeps it at right
    // angles to the direction of travel.
    ExpectNear(pose.up, glm::normalize(Vectors::Up - t * glm::dot(t, Vectors::Up)));
}

TEST(QuaternionLerp, ClampsAndNormalises) {
    const Quaternion a = IdentityRotation();
    const Quaternion b = Euler(0, 90, 0);
    ExpectSameRotation(Lerp(a, b, -1.0f), a);
    ExpectSameRotation(Lerp(a, b, 2.0f), b);
    const Quaternion half = Lerp(a, b, 0.5f);
    // Halfway between these ends the plain average of the components has length cos(22.5 degrees),
    // about 0.92, so it must be normalised to remain a rotation.
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    ExpectSameRotation(half, Euler(0, 45, 0));
}

TEST(QuaternionLerp, TheSignsOfTheEndsChooseTheWayRound) {
    const Quaternion a = Euler(0, 30, 0);
    const Quaternion b = Euler(0, 90, 0);
    // The same two orientations: halfway is 60 degrees one way round and 240 the other.
    ExpectSameRotation(Lerp(a, b, 0.5f), Euler(0, 60, 0));
    // Negating b amounts to adding a full turn: 90 becomes 450, and halfway from 30 is 240.
    // Negating a does the same from the other end, (390 + 90) / 2.
    ExpectSameRotation(Lerp(a, -b, 0.5f), Euler(0, 240, 0));
    ExpectSameRotation(Lerp(-a, b, 0.5f), Euler(0, 240, 0));
    // Here the two ends cancel to a zero quaternion, which cannot be normalised, so identity is
    // expected.
    ExpectSameRotation(Lerp(b, -b, 0.5f), IdentityRotation());
}

}  // namespace
}  // namespace engine
