#pragma once
// The physics world's record of one collider: its Bullet objects and where it is placed.
// Internal to the physics module.

#include <cstdint>
#include <memory>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/scene/Transform.h"

namespace engine {

class BulletBody;
class Collider;
struct OverlapGroup;

enum class ColliderPlacement : std::uint8_t {
    None,    // a trigger, or not placed yet: only in the overlap world
    InBody,  // a solid part of its body's compound shape
    Static,  // solid without a body: its own static object in the dynamics world
};

struct ColliderState {
    ColliderState(Collider& owner, btCollisionShape& ownerShape, const Transform& ownerTransform,
                  std::uint64_t creationId)
        : shape(ownerShape), transform(ownerTransform), id(creationId), collider(owner) {}
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;

    /// Switched on, and registered as `expected`: a contact recorded before a switch-off is stale.
    [[nodiscard]] bool IsCurrent(std::uint32_t expected) const { return registered && registration == expected; }
    // What posing it for the overlap tests reads and writes comes first, together.
    btCollisionShape& shape;
    const Transform& transform;       // the collider's object's, kept here to save the lookup
    Vector3 center{0.0f};             // the collider's centre
    std::uint32_t posedChanges = 0;   // the transform's WorldChanges when last posed
    std::uint64_t id;                 // creation order; contacts are delivered in this order
    bool needsPose = true;            // switched on or reshaped since last posed
    // Small fields share the word after the id: a record of several hundred a level, kept tight.
    bool registered = false;
    ColliderPlacement placement = ColliderPlacement::None;
    std::uint32_t registration = 0;   // bumped every time the collider is switched on
    btTransform worldPose = btTransform::getIdentity();  // as last posed, for trigger tests
    btVector3 aabbMin{0, 0, 0};       // bounds at worldPose
    btVector3 aabbMax{0, 0, 0};

    Collider& collider;
    Vector3 fittedScale{0.0f};        // the world scale the shape was last fitted to
    std::uint32_t staticChanges = 0;  // the transform's WorldChanges when its static object was placed
    BulletBody* body = nullptr;       // the body it belongs to, as last placed
    OverlapGroup* overlapGroup = nullptr;  // in the overlap world while set
    btTransform poseInBody = btTransform::getIdentity();  // relative to the body's object, as last built
    // In the dynamics world while placed Static. Made the first time the collider is, and kept
    // after: triggers and the solid parts of bodies, most colliders, never need one.
    std::unique_ptr<btCollisionObject> staticObject;
};

}  // namespace engine
