/*
 * Finds trigger enters and exits by merging this update's sorted overlap pairs with those of the
 * previous update.
 */
#include "engine/physics/TriggerTracker.h"

#include "engine/physics/ContactDelivery.h"
#include "engine/physics/OverlapWorld.h"

namespace engine {

void TriggerTracker::Update(OverlapWorld& overlaps, ContactDelivery& delivery) {
    _current.Clear();
    overlaps.CollectOverlaps(_current);
    _current.Normalise();

    // Both sets are sorted: one merge pass finds what ended and what began.
    auto before = _previous.begin();
    auto now = _current.begin();
    while (before != _previous.end() || now != _current.end()) {
        // With A, C before and B, C now, A exits, B enters and C, in both, reports nothing.
        if (now == _current.end() || (before != _previous.end() && *before < *now)) {
            delivery.AddTrigger(ContactKind::TriggerExit, *before++);
        } else if (before == _previous.end() || *now < *before) {
            delivery.AddTrigger(ContactKind::TriggerEnter, *now++);
        } else {
            ++before;
            ++now;
        }
    }
    // This update's pairs become the next one's baseline.
    _previous.Swap(_current);
}

}  // namespace engine
