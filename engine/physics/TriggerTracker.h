#pragma once
// Trigger overlaps of this frame compared with the last. Internal to the physics module.

#include <vector>

#include "engine/physics/ContactPairs.h"

namespace engine {

class ContactDelivery;
class LayerMatrix;
class OverlapWorld;

class TriggerTracker {
public:
    /// Tests every trigger among `colliders` and records the exits and enters since the last update.
    void Update(const std::vector<ColliderState*>& colliders, OverlapWorld& overlaps, const LayerMatrix& layers,
                ContactDelivery& delivery);
    /// Ends the collider's overlaps without an exit.
    void Forget(const ColliderState& state) { _previous.Forget(state); }

private:
    PairSet _previous;
    PairSet _current;
};

}  // namespace engine
