#include "engine/physics/ColliderPose.h"

#include <cassert>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace engine {

btTransform ObjectWorldPose(const Transform& transform) {
    return ToBullet(transform.Position(), transform.Rotation());
}

btTransform ColliderWorldPose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    return ToBullet(transform.TransformPoint(collider.Center()), transform.Rotation());
}

btTransform ColliderPoseInBody(const Collider& collider, const Transform& bodyTransform) {
    Vector3 position = collider.Center();
    Quaternion rotation = IdentityRotation();
    const Transform* at = &collider.GetTransform();
    for (; at && at != &bodyTransform; at = at->Parent()) {
        position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
        rotation = at->LocalRotation() * rotation;
    }
    assert(at && "a collider's body must be on its own object or an ancestor");
    return ToBullet(bodyTransform.LossyScale() * position, rotation);
}

}  // namespace engine
