#pragma once
// Bounces the physics bodies that run into its object straight up.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class CarDefender : public engine::Component {
public:
    /// Impulse given to the other body on a solid contact (mass × units per second).
    static constexpr engine::Vector3 kBounceImpulse{0.0f, 5.0f, 0.0f};

    /// A collider without a rigid body is left alone.
    void OnCollisionEnter(const engine::Collision& collision) override;
};
