/*
 * Works out collider poses from transforms, in the world or relative to a body, and caches the
 * world pose for overlap tests.
 */
#include "engine/physics/ColliderPose.h"

#include <cassert>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderState.h"
#include "engine/scene/Transform.h"

namespace engine {

btTransform ObjectWorldPose(const Transform& transform) {
    const Transform::WorldPose& world = transform.World();
    return ToBullet(world.position, world.rotation);
}

btTransform ColliderWorldPose(const ColliderState& state) {
    return ToBullet(state.transform.TransformPoint(state.center), state.transform.Rotation());
}

// Climbs from the collider to the body, applying each local scale, rotation and position; the body
// itself adds only its world scale. A centre of (1,0,0) on an unrotated child at (0,2,0) with
// scale 2 becomes (2,2,0), then (6,6,0) under a body of world scale 3.
btTransform ColliderPoseInBody(const ColliderState& state, const Transform& bodyTransform) {
    Vector3 position = state.center;
    Quaternion rotation = IdentityRotation();
    const Transform* at = &state.transform;
    for (; at && at != &bodyTransform; at = at->Parent()) {
        position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
        rotation = at->LocalRotation() * rotation;
    }
    assert(at && "a collider's body must be on its own object or an ancestor");
    return ToBullet(bodyTransform.LossyScale() * position, rotation);
}

void PoseForOverlaps(ColliderState& state) {
    const std::uint32_t changes = state.transform.WorldChanges();
    // needsPose covers a new centre or size, which the transform's change count does not show.
    if (!state.needsPose && changes == state.posedChanges) return;
    state.worldPose = ColliderWorldPose(state);
    state.shape.getAabb(state.worldPose, state.aabbMin, state.aabbMax);
    state.posedChanges = changes;
    state.needsPose = false;
}

}  // namespace engine
