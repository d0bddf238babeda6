#pragma once
// Whether two oriented boxes overlap, by separating axes: no contact points, only the answer.
// Internal to the physics module.

#include <LinearMath/btTransform.h>

namespace engine {

/// True when the boxes (half extents, centred on their poses) share some volume; boxes that only
/// touch do not count.
[[nodiscard]] bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB,
                                const btTransform& poseB);

}  // namespace engine
