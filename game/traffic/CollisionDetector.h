#pragma once
// Relays every collider that enters this object's trigger volume.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

class CollisionDetector : public engine::Component {
public:
    /// Every collider entering the volume (never null).
    engine::Event<engine::Collider*> OnTriggerEnterDetected;

    void OnTriggerEnter(engine::Collider& other) override;
};
