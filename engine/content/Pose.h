#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A position and a rotation, as content places an object.
struct Pose {
    Vector3 position = Vectors::Zero;
    Quaternion rotation = IdentityRotation();
};

}  // namespace engine
