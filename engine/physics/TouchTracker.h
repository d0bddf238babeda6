#pragma once
// Solid pairs in touch. A pair starts touching when the dynamics world's contact points bring
// it within ContactOffset, and stays in touch until the two have moved more than
// ReleaseDistance apart, so settling and resting contact do not report again.
// Internal to the physics module.

#include "engine/physics/ContactPairs.h"

class btDispatcher;

namespace engine {

class ContactDelivery;

class TouchTracker {
public:
    /// Closest distance, in units, at which two solids count as touching.
    static constexpr float ContactOffset = 0.01f;
    /// Gap between the colliders' bounding boxes, in units, beyond which a touch has ended.
    static constexpr float ReleaseDistance = 0.05f;

    /// After a substep: records a collision enter for every pair that began touching.
    void CollectEnters(btDispatcher& dispatcher, int substep, ContactDelivery& delivery);
    /// Once per frame, after the substeps: poses the touching colliders for the overlap tests and
    /// ends the touches of pairs that moved apart.
    void ReleaseSeparated();
    /// Ends the collider's touches without a report.
    void Forget(const ColliderState& state) { _touching.Forget(state); }

private:
    PairSet _touching;
};

}  // namespace engine
