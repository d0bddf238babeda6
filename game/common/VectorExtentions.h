#pragma once
// Copies of a vector with one component replaced.

#include "engine/math/Math.h"

[[nodiscard]] inline engine::Vector3 SetX(engine::Vector3 vector, float x) {
    vector.x = x;
    return vector;
}
[[nodiscard]] inline engine::Vector3 SetY(engine::Vector3 vector, float y) {
    vector.y = y;
    return vector;
}
[[nodiscard]] inline engine::Vector3 SetZ(engine::Vector3 vector, float z) {
    vector.z = z;
    return vector;
}
