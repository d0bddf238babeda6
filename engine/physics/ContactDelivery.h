#pragma once
// Contacts found during a step, delivered to the components afterwards. Internal to the physics module.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ContactPairs.h"

namespace engine {

class GameObject;

enum class ContactKind : std::uint8_t { TriggerExit, TriggerEnter, CollisionEnter };

struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    ColliderPair pair;
    std::uint32_t firstRegistration = 0;
    std::uint32_t secondRegistration = 0;
    int substep = 0;
    Vector3 point{0.0f};
    Vector3 firstVelocity{0.0f};
    Vector3 secondVelocity{0.0f};
};

class ContactDelivery {
public:
    /// With room for the contacts of a busy frame, so that a drive does not grow the list.
    ContactDelivery() { _events.reserve(kEventsRoom); }

    void AddTrigger(ContactKind kind, const ColliderPair& pair);
    void AddCollision(const ColliderPair& pair, const Vector3& point, const Vector3& firstVelocity,
                      const Vector3& secondVelocity, int substep);
    /// Calls the listeners of every contact recorded since the last delivery: exits, then enters,
    /// then collisions, each in creation order of the pair; a pair that touched twice in one
    /// frame is reported once. A contact whose collider was switched off meanwhile is skipped.
    void DeliverAll();

private:
    struct Side {
        ColliderState& self;
        std::uint32_t selfRegistration;
        ColliderState& other;
        std::uint32_t otherRegistration;
        Vector3 relativeVelocity;

        [[nodiscard]] bool IsCurrent() const {
            return self.IsCurrent(selfRegistration) && other.IsCurrent(otherRegistration);
        }
    };

    void Deliver(const ContactEvent& event, const Side& side);
    void DeliverToObject(const ContactEvent& event, const Side& side, GameObject& object);

    static constexpr std::size_t kEventsRoom = 128;
    std::vector<ContactEvent> _events;
};

}  // namespace engine
