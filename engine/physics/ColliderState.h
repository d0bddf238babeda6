#pragma once
// The physics world's record of one collider: its Bullet objects and where it is placed.
// Internal to the physics module.

#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

class BulletBody;
class Collider;

enum class ColliderPlacement {
    None,    // a trigger, or not placed yet: only in the overlap world
    InBody,  // a solid part of its body's compound shape
    Static,  // solid without a body: its own static object in the dynamics world
};

struct ColliderState {
    ColliderState(Collider& owner, btCollisionShape& ownerShape, std::uint64_t creationId)
        : collider(owner), shape(ownerShape), id(creationId) {}
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;

    /// Switched on, and registered as `expected`: a contact recorded before a switch-off is stale.
    [[nodiscard]] bool IsCurrent(std::uint32_t expected) const { return registered && registration == expected; }

    Collider& collider;
    btCollisionShape& shape;
    const std::uint64_t id;           // creation order; contacts are delivered in this order
    std::uint32_t registration = 0;   // bumped every time the collider is switched on
    bool registered = false;
    BulletBody* body = nullptr;       // the body it belongs to, as last placed
    ColliderPlacement placement = ColliderPlacement::None;
    btTransform poseInBody = btTransform::getIdentity();  // relative to the body's object, as last built
    bool inOverlapWorld = false;
    btCollisionObject overlapProxy;   // posed from the transform every frame, for trigger tests
    btCollisionObject staticObject;   // in the dynamics world while placed Static
};

}  // namespace engine
