#pragma once
// Base of the shapes that take part in physics. A collider belongs to the rigid body on its own
// object or on the nearest ancestor; without one it is static and simply follows its transform.
// Its contacts reach the components of its own object and, if different, of its body's object.
// Switching a collider off (or destroying it) ends its contacts silently: no exit is reported.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    ~Collider() override;

    /// Centre of the shape in the object's local space.
    [[nodiscard]] const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// A trigger reports overlaps and pushes nothing. Changing it ends current contacts silently.
    [[nodiscard]] bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    /// Layer 0..31, matched against the world's layer matrix. Changing it ends contacts silently.
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);

    /// The switched-on rigid body on this object or the nearest ancestor, or nullptr.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

protected:
    Collider();

    /// The centre or size changed: the collider is placed and posed afresh in the next step.
    void ShapeChanged();
    /// The Bullet shape; it lives as long as the collider.
    [[nodiscard]] virtual btCollisionShape& Shape() = 0;
    /// Sizes the shape for the object's world scale; true when its size changed.
    virtual bool FitShape(const Vector3& lossyScale) = 0;
    /// World volume of the fitted shape; a body spreads its mass over its colliders by volume.
    [[nodiscard]] virtual float Volume() const = 0;

private:
    friend class PhysicsWorld;
    friend class BulletBody;

    void OnAttached() final;
    /// Taken again from a pool: a new place in creation order, as a newly built collider gets.
    void OnReused() final;
    void OnEnable() final;
    void OnDisable() final;
    /// Ends the contacts of a switched-on collider and starts it afresh after a change.
    template <class Change>
    void Reregister(Change&& change);

    std::unique_ptr<ColliderState> _state;
    Vector3 _center{0.0f};
    bool _trigger = false;
    std::uint8_t _layer = 0;  // a byte, so that a derived collider's first fields fit in the last word
};

}  // namespace engine
