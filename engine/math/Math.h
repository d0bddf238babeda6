#pragma once
// Vector and rotation helpers in the engine's conventions: left-handed, y up,
// z forward, x right; Euler angles in degrees apply z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Vectors {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
}  // namespace Vectors

/// The rotation that leaves every vector as it is.
inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees: z first, then x, then y (q = Ry * Rx * Rz).
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

/// Euler angles in degrees (each in [0, 360)) that Euler() maps back to the same rotation.
Vector3 EulerAngles(const Quaternion& rotation);

/// Rotation that maps local z to `forward` and local y to `up` orthogonalised against it.
/// A zero `forward` gives the identity; an `up` parallel to `forward` falls back to world up
/// (or world forward when `forward` is vertical).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::Up);

/// Rotation of `degrees` about `axis` (need not be normalised).
Quaternion AngleAxis(float degrees, const Vector3& axis);

/// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);

/// Component-wise interpolation with t clamped to [0, 1], normalised. The signs of `a` and `b`
/// choose the way round: with a negative dot product the turn goes the long way, so author the
/// ends in one hemisphere for a short turn. Ends that cancel out halfway give the identity there.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine
