/*
 * Turns Bullet's contact points into one collision enter per touching pair of colliders. After a
 * substep, CollectEnters takes each manifold's deepest point, finds the collider on either side
 * and reports the pair if _touching did not hold it yet. ReleaseSeparated later drops pairs whose
 * boxes have moved apart, which lets them report again. Starting at 0.01 but ending only past 0.05
 * keeps a jittering contact from repeating.
 */
#include "engine/physics/TouchTracker.h"

#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderPose.h"
#include "engine/physics/ContactDelivery.h"

namespace engine {

namespace {

/// The collider behind one side of a contact: a child of a body's compound, or a static object.
ColliderState* ColliderAt(const btCollisionObject& object, int childIndex) {
    // The index matters only for a compound. One out of range gives null, and the caller then
    // skips the contact.
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
        const auto& compound = *static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
        shape = compound.getChildShape(childIndex);
    }
    return static_cast<ColliderState*>(shape->getUserPointer());
}

// Needs at least one contact. Distance is negative when the shapes penetrate, so -0.02 beats
// 0.005.
const btManifoldPoint& Deepest(const btPersistentManifold& manifold) {
    int deepest = 0;
    for (int i = 1; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() < manifold.getContactPoint(deepest).getDistance()) deepest = i;
    }
    return manifold.getContactPoint(deepest);
}

Vector3 VelocityOf(const ColliderState& state) {
    return state.body ? ToEngine(state.body->VelocityBeforeStep()) : Vector3(0.0f);
}

// Growing one box is enough: with reach 0.05, a box ending at x = 1 still reaches one starting at
// 1.04, but not one at 1.06.
bool WithinReach(const ColliderState& a, const ColliderState& b, btScalar reach) {
    const btVector3 margin(reach, reach, reach);
    return TestAabbAgainstAabb2(a.aabbMin - margin, a.aabbMax + margin, b.aabbMin, b.aabbMax);
}

}  // namespace

void TouchTracker::CollectEnters(btDispatcher& dispatcher, int substep, ContactDelivery& delivery) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) continue;
        const btManifoldPoint& point = Deepest(manifold);
        // Bullet also keeps points for shapes that are merely close, so a gap of 0.02 is not yet a
        // touch.
        if (point.getDistance() >= ContactOffset) continue;
        ColliderState* a = ColliderAt(*manifold.getBody0(), point.m_index0);
        ColliderState* b = ColliderAt(*manifold.getBody1(), point.m_index1);
        if (!a || !b) continue;

        const ColliderPair pair = ColliderPair::Of(*a, *b);
        // A pair can come up again in another manifold or substep; only its first insertion is
        // reported.
        if (!_touching.Insert(pair)) continue;
        const Vector3 where = ToEngine((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        delivery.AddCollision(pair, where, VelocityOf(*pair.first), VelocityOf(*pair.second), substep);
    }
}

void TouchTracker::ReleaseSeparated() {
    _touching.RemoveIf([](const ColliderPair& pair) {
        PoseForOverlaps(*pair.first);
        PoseForOverlaps(*pair.second);
        return !WithinReach(*pair.first, *pair.second, ReleaseDistance);
    });
}

}  // namespace engine
