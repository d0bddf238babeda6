/*
 * Connects a collider component to the physics world. Attaching builds the record that the world
 * works with, switching on and off registers and unregisters the collider, and property changes
 * either flag that record for a new pose or take the collider out and register it again.
 */
#include "engine/physics/Collider.h"

#include <cassert>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/ColliderState.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The scene switches every collider off before freeing it; this only guards against a
    // collider freed some other way leaving Bullet with a dangling object.
    if (_state && _state->registered) GetScene().GetPhysics().Unregister(*this);
}

// The record is built here and not in the constructor because Shape() is virtual and the derived
// part does not exist yet there.
void Collider::OnAttached() {
    btCollisionShape& shape = Shape();
    _state = std::make_unique<ColliderState>(*this, shape, GetTransform(), GetScene().GetPhysics().NextCreationId());
    _state->center = _center;
    shape.setUserPointer(_state.get());
}

void Collider::OnReused() { _state->id = GetScene().GetPhysics().NextCreationId(); }

void Collider::OnEnable() { GetScene().GetPhysics().Register(*this); }

void Collider::OnDisable() { GetScene().GetPhysics().Unregister(*this); }

// Unregister runs before the change, so the world takes the collider out under its old trigger
// flag and layer; a collider that was switched off just gets the new value.
template <class Change>
void Collider::Reregister(Change&& change) {
    const bool registered = _state && _state->registered;
    PhysicsWorld& world = GetScene().GetPhysics();
    if (registered) world.Unregister(*this);
    change();
    if (registered) world.Register(*this);
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    if (_state) _state->center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!_state) return;
    _state->needsPose = true;
    if (_state->registered) GetScene().GetPhysics().MarkDirty();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == _trigger) return;
    Reregister([&] { _trigger = trigger; });
}

void Collider::SetLayer(int layer) {
    assert(layer >= 0 && layer < LayerMatrix::LayerCount && "collider layers are 0..31");
    if (layer == _layer) return;
    Reregister([&] { _layer = static_cast<std::uint8_t>(layer); });
}

// A switched-off body is passed over, so the search can end at one higher up.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* object = &GetGameObject(); object; object = object->Parent()) {
        Rigidbody* body = object->GetComponent<Rigidbody>();
        if (body && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

}  // namespace engine
