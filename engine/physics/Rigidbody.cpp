/*
 * Keeps a rigid body's settings and passes motion to the Bullet body it owns. Setters for mass,
 * kinematic and gravity only store the value and mark the Bullet body for rebuilding, while
 * velocity and force calls reach it through Settled(). Enabling registers the body with the
 * scene's physics world and disabling unregisters it. _registered is only read here, and decides
 * whether that world must also be told of a change or synced.
 */
#include "engine/physics/Rigidbody.h"

#include <cassert>

#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

// _body is declared first, so BulletBody's constructor gets this object before _mass and the flags
// are initialised and must not read them.
Rigidbody::Rigidbody() : _body(std::make_unique<BulletBody>(*this)) {}

Rigidbody::~Rigidbody() {
    // See ~Collider: only a body freed without being switched off gets here registered.
    if (_registered) World().Unregister(*this);
    // Balances BodyMade in OnAttached; the scene may have no physics world, hence the null test.
    if (PhysicsWorld* world = GetScene().FindPhysics()) world->BodyFreed();
}

void Rigidbody::OnAttached() {
    if (PhysicsWorld* world = GetScene().FindPhysics()) world->BodyMade();
}

PhysicsWorld& Rigidbody::World() const { return GetScene().GetPhysics(); }

void Rigidbody::OnReused() { _body->ResetMotion(); }

void Rigidbody::OnEnable() { World().Register(*this); }

void Rigidbody::OnDisable() { World().Unregister(*this); }

void Rigidbody::MarkChanged() {
    _body->MarkRebuild();
    if (_registered) World().MarkDirty();
}

void Rigidbody::SetMass(float mass) {
    assert(mass > 0.0f && "a rigid body's mass must be greater than 0; make it kinematic to pin it");
    // An unchanged value costs no rebuild: SetMass(1) on a new body does nothing.
    if (mass == _mass) return;
    _mass = mass;
    MarkChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _kinematic) return;
    _kinematic = kinematic;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == _useGravity) return;
    _useGravity = useGravity;
    MarkChanged();
}

Vector3 Rigidbody::Velocity() const { return ToEngine(_body->Settled().getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _body->Settled().setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect yet.
    _body->Settled().activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return ToEngine(_body->Settled().getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    _body->Settled().setAngularVelocity(ToBullet(angularVelocity));
    _body->Settled().activate(true);
}

void Rigidbody::AddForce(const Vector3& impulse, ForceMode /*mode*/) {
    // Mass and shape must be current, e.g. right after SetKinematic(false).
    if (_registered) World().Sync();
    btRigidBody& body = _body->Settled();
    body.activate(true);
    body.applyCentralImpulse(ToBullet(impulse));
}

void Rigidbody::AddForceAtPosition(const Vector3& impulse, const Vector3& worldPosition, ForceMode /*mode*/) {
    if (_registered) World().Sync();
    btRigidBody& body = _body->Settled();
    body.activate(true);
    // Bullet wants the offset from the centre of mass, not a world point: centre (0,1,0) and
    // position (1,1,0) give (1,0,0). Sync comes first so that the centre is current.
    body.applyImpulse(ToBullet(impulse), ToBullet(worldPosition) - body.getCenterOfMassPosition());
}

}  // namespace engine
