#pragma once
// Trigger overlaps of this frame compared with the last. Internal to the physics module.

#include "engine/physics/ContactPairs.h"

namespace engine {

class ContactDelivery;
class OverlapWorld;

class TriggerTracker {
public:
    /// Collects the overlaps of now and records the exits and enters since the last update.
    void Update(OverlapWorld& overlaps, ContactDelivery& delivery);
    /// Ends the collider's overlaps without an exit.
    void Forget(const ColliderState& state) { _previous.Forget(state); }

private:
    PairSet _previous;
    PairSet _current;
};

}  // namespace engine
