/*
 * Collects contacts as events and later reports them to both sides. DeliverAll sorts the list,
 * drops repeats and hands each remaining event to Deliver twice, once per collider, which passes
 * it to the collider's object and then to its body's object. Registration numbers saved with the
 * event are checked before each component's turn, since a listener can switch either collider off
 * midway.
 */
#include "engine/physics/ContactDelivery.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Kinds sort by their enum order, so exits precede enters and collisions come last. The substep
// ends the key, which places repeats of a contact side by side, earliest first.
auto OrderKey(const ContactEvent& event) {
    return std::make_tuple(event.kind, event.pair.first->id, event.pair.second->id, event.substep);
}
bool SameContact(const ContactEvent& a, const ContactEvent& b) { return a.kind == b.kind && a.pair == b.pair; }
}  // namespace

// Saves the current registrations, so a collider switched off and on again before delivery no
// longer matches the event.
void ContactDelivery::AddTrigger(ContactKind kind, const ColliderPair& pair) {
    ContactEvent& event = _events.emplace_back();
    event.kind = kind;
    event.pair = pair;
    event.firstRegistration = pair.first->registration;
    event.secondRegistration = pair.second->registration;
}

void ContactDelivery::AddCollision(const ColliderPair& pair, const Vector3& point, const Vector3& firstVelocity,
                                   const Vector3& secondVelocity, int substep) {
    AddTrigger(ContactKind::CollisionEnter, pair);
    ContactEvent& event = _events.back();
    event.substep = substep;
    event.point = point;
    event.firstVelocity = firstVelocity;
    event.secondVelocity = secondVelocity;
}

void ContactDelivery::DeliverAll() {
    std::sort(_events.begin(), _events.end(),
              [](const ContactEvent& a, const ContactEvent& b) { return OrderKey(a) < OrderKey(b); });
    // A pair that collided in substeps 1 and 3 keeps only the event of substep 1.
    _events.erase(std::unique(_events.begin(), _events.end(), SameContact), _events.end());
    for (const ContactEvent& event : _events) {
        ColliderState& first = *event.pair.first;
        ColliderState& second = *event.pair.second;
        // Each side gets the other's velocity minus its own: with 5 and 2 along x, the first sees
        // -3 and the second 3.
        Deliver(event, Side{first, event.firstRegistration, second, event.secondRegistration,
                            event.secondVelocity - event.firstVelocity});
        Deliver(event, Side{second, event.secondRegistration, first, event.firstRegistration,
                            event.firstVelocity - event.secondVelocity});
    }
    _events.clear();
}

void ContactDelivery::Deliver(const ContactEvent& event, const Side& side) {
    GameObject& own = side.self.collider.GetGameObject();
    DeliverToObject(event, side, own);
    // Read after the first delivery: a listener may have switched the body off.
    if (side.IsCurrent() && side.self.body) {
        GameObject& bodyObject = side.self.body->Owner().GetGameObject();
        // With the body on the collider's own object, a second call would notify the same
        // components twice.
        if (&bodyObject != &own) DeliverToObject(event, side, bodyObject);
    }
}

void ContactDelivery::DeliverToObject(const ContactEvent& event, const Side& side, GameObject& object) {
    // By index and up to the count at the start: a listener may attach components to the object.
    const auto& components = object.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && side.IsCurrent(); ++i) {
        Component& component = *components[i];
        if (!component.IsActiveAndEnabled()) continue;
        Collider& other = side.other.collider;
        switch (event.kind) {
            case ContactKind::TriggerExit: component.OnTriggerExit(other); break;
            case ContactKind::TriggerEnter: component.OnTriggerEnter(other); break;
            case ContactKind::CollisionEnter: {
                const Collision collision{&other, side.other.body ? &side.other.body->Owner() : nullptr, event.point,
                                          side.relativeVelocity};
                component.OnCollisionEnter(collision);
                break;
            }
        }
    }
}

}  // namespace engine
