#pragma once
// What a component learns when one of its solid colliders starts touching another.

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    /// The other collider; never null.
    Collider* collider = nullptr;
    /// The body the other collider belongs to, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// World position where the two touched.
    Vector3 point{0.0f};
    /// Velocity of the other side minus this side's, just before they touched (units per second).
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
