#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length <= 0.0f) return IdentityRotation();
    return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion rx = AngleAxis(xDegrees, Vectors::Right);
    const Quaternion ry = AngleAxis(yDegrees, Vectors::Up);
    const Quaternion rz = AngleAxis(zDegrees, Vectors::Forward);
    return ry * rx * rz;
}

Vector3 EulerAngles(const Quaternion& q) {
    // For M = Ry * Rx * Rz (row r, column c is m[c][r] in glm):
    //   M02 = sy cx, M22 = cy cx, M12 = -sx, M10 = cx sz, M11 = cx cz.
    // Taking y first and then z from Ry(-y) * M = Rx * Rz needs no gimbal-lock special case and
    // keeps its precision near x = ±90°, where asin of M12 would lose it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float y = std::atan2(m[2][0], m[2][2]);
    const float x = std::atan2(-m[2][1], std::hypot(m[0][1], m[1][1]));
    const float sinY = std::sin(y);
    const float cosY = std::cos(y);
    const float z = std::atan2(sinY * m[1][2] - cosY * m[1][0], cosY * m[0][0] - sinY * m[0][2]);
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength <= 1e-12f) return IdentityRotation();
    const Vector3 f = forward / forwardLength;
    Vector3 right = glm::cross(up, f);
    if (glm::length(right) <= 1e-6f) {
        const Vector3 fallbackUp = std::abs(f.y) < 0.999f ? Vectors::Up : Vectors::Forward;
        right = glm::cross(fallbackUp, f);
    }
    right = glm::normalize(right);
    const Vector3 u = glm::cross(f, right);
    glm::mat3 basis;
    basis[0] = right;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation stays exact near 0, where acos of a dot product does not.
    const Quaternion relative = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float sine = glm::length(Vector3(relative.x, relative.y, relative.z));
    return 2.0f * std::atan2(sine, std::abs(relative.w)) * kRadToDeg;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Quaternion blended(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                             a.z + (b.z - a.z) * t);
    const float length = glm::length(blended);
    return length > 0.0f ? blended / length : IdentityRotation();
}

}  // namespace engine
