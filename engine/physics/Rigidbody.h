#pragma once
// A rigid body: the colliders on its object and below it (down to the next body) move as one.
// Dynamic bodies are moved by the physics and write their pose to the transform; kinematic ones
// follow their transform, and the physics derives their velocity from that motion. The centre of
// mass is the volume-weighted centre of the body's solid colliders.

#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class BulletBody;
class PhysicsWorld;

enum class ForceMode {
    /// An instant change of momentum, in mass × units per second.
    Impulse,
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms, greater than 0 (default 1; a car is about 1000).
    [[nodiscard]] float Mass() const { return _mass; }
    void SetMass(float mass);
    /// A kinematic body follows its transform and is not pushed by anything.
    [[nodiscard]] bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    /// Whether world gravity (9.81 units/s² down) pulls the body (default true).
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    /// Velocity of the centre of mass in units per second.
    [[nodiscard]] Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity in radians per second about world axes.
    [[nodiscard]] Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// Pushes the centre of mass; no effect on a kinematic body.
    void AddForce(const Vector3& impulse, ForceMode mode = ForceMode::Impulse);
    /// Pushes at a world position, which also spins the body unless it is in line with the centre of mass.
    void AddForceAtPosition(const Vector3& impulse, const Vector3& worldPosition, ForceMode mode = ForceMode::Impulse);

private:
    friend class PhysicsWorld;

    void OnAttached() override;
    /// Taken again from a pool: Bullet's body starts at rest, as a newly built one does.
    void OnReused() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] PhysicsWorld& World() const;
    /// Mass, flags or gravity changed: the world rebuilds the body before it is used again.
    void MarkChanged();

    std::unique_ptr<BulletBody> _body;
    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    bool _registered = false;
};

}  // namespace engine
