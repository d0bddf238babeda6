/*
 * Joins the solid colliders of one rigidbody into a compound shape on a single Bullet body. Bullet
 * places a body by its centre of mass, so _principal converts between that frame and the object's:
 * poses going in are multiplied by it, and WriteBack multiplies by its inverse. Adding or removing
 * a solid marks the body for Rebuild, which renews shape, mass and pose. Kinematic motion is
 * either stepped through with BeginKinematicMove, MoveKinematic and TakeKinematicVelocity, or put
 * off by DeferKinematicMove and caught up in Settle.
 */
#include "engine/physics/BulletBody.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPose.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr std::size_t kSolidsRoom = 4;
}  // namespace

BulletBody::BulletBody(Rigidbody& owner)
    : _owner(owner), _body(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &_compound)) {
    // Room for a few solids, so the first registration of a body built ahead allocates nothing.
    _solids.reserve(kSolidsRoom);
    _childMasses.reserve(kSolidsRoom);
}

// Constructing the body anew drops its velocities, forces and flags, while the solids and the
// compound stay. It has zero mass until Rebuild applies the settings.
void BulletBody::ResetMotion() {
    assert(!inWorld && "a body is reset only while out of the world");
    // In place, so the body keeps its address (the world and the colliders refer to it).
    _body.~btRigidBody();
    ::new (static_cast<void*>(&_body)) btRigidBody(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &_compound));
    _velocityBeforeStep.setZero();
    _deferredSubsteps = 0;
    _needsRebuild = true;
}

void BulletBody::AddSolid(ColliderState& state) {
    // Solids stay sorted by id, so the order of children and of the sums over them does not depend
    // on the order of registration.
    const auto at = std::lower_bound(_solids.begin(), _solids.end(), &state,
                                     [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    _solids.insert(at, &state);
    _needsRebuild = true;
}

void BulletBody::RemoveSolid(ColliderState& state) {
    std::erase(_solids, &state);
    // Taken out at once, so the compound does not keep a pointer to a shape whose collider has
    // left. Bullet swaps the last child into the gap, so child order matches _solids again only
    // after Rebuild.
    _compound.removeChildShape(&state.shape);
    _needsRebuild = true;
}

void BulletBody::Rebuild(const Transform& objectTransform, const BodySettings& settings, const btVector3& gravity) {
    Settle();  // the body keeps its velocity
    while (_compound.getNumChildShapes() > 0) _compound.removeChildShapeByIndex(_compound.getNumChildShapes() - 1);
    // Children are added in the order of _solids; the loops below rely on child i, mass i and
    // solid i belonging together.
    float totalVolume = 0.0f;
    for (ColliderState* solid : _solids) {
        solid->poseInBody = ColliderPoseInBody(*solid, objectTransform);
        _compound.addChildShape(solid->poseInBody, &solid->shape);
        totalVolume += solid->collider.Volume();
    }

    btVector3 inertia(0, 0, 0);
    // Without solids this stays the identity, and the body's frame is the object's own.
    _principal.setIdentity();
    if (!_solids.empty()) {
        _childMasses.clear();
        for (const ColliderState* solid : _solids) {
            // Mass is shared by volume: mass 10 over volumes 1 and 3 gives 2.5 and 7.5. If the
            // total volume is zero, each solid gets an equal share.
            const float share = totalVolume > 0.0f ? solid->collider.Volume() / totalVolume
                                                   : 1.0f / static_cast<float>(_solids.size());
            _childMasses.push_back(settings.mass * share);
        }
        // Bullet divides by the total mass here, so settings.mass must be positive even for a
        // kinematic body.
        _compound.calculatePrincipalAxisTransform(_childMasses.data(), _principal, inertia);
        const btTransform toPrincipal = _principal.inverse();
        for (int i = 0; i < _compound.getNumChildShapes(); ++i) {
            // Passing false skips the bounds update per child; they are recalculated once after
            // the loop.
            _compound.updateChildTransform(i, toPrincipal * _solids[static_cast<std::size_t>(i)]->poseInBody, false);
        }
        _compound.recalculateLocalAabb();
    }

    ApplySettings(settings, inertia, gravity);
    _body.setCenterOfMassTransform(CenterOfMassPose(objectTransform));
    // Remembers the pose just taken over, so that MovedSinceWriteBack reports only later moves.
    _writtenPosition = objectTransform.Position();
    _writtenRotation = objectTransform.Rotation();
    _kinematicFrom = _kinematicTo = _body.getWorldTransform();
    _needsRebuild = false;
}

void BulletBody::ApplySettings(const BodySettings& settings, const btVector3& inertia, const btVector3& gravity) {
    // Read before setMassProps, which changes the static flag itself, and written back after it,
    // so the choice made here wins.
    int flags = _body.getCollisionFlags();
    if (settings.kinematic) {
        _body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Mass 0 marks a body static; kinematic is what it is.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        _body.setMassProps(settings.mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    _body.setCollisionFlags(flags);
    const int bodyFlags = _body.getFlags();
    // The flag keeps the world from giving the body its own gravity, and the zero vector below
    // clears any set earlier.
    _body.setFlags(settings.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    _body.setGravity(settings.useGravity ? gravity : btVector3(0, 0, 0));
    _body.updateInertiaTensor();
}

// Bullet filters a body by one group and one mask, so both are unions over the solids: the body
// can pass the filter for a layer that just one of them collides with.
int BulletBody::Group() const {
    std::uint32_t group = 0;
    for (const ColliderState* solid : _solids) group |= LayerMatrix::BitOf(solid->collider.Layer());
    return static_cast<int>(group);
}

int BulletBody::Mask(const LayerMatrix& layers) const {
    std::uint32_t mask = 0;
    for (const ColliderState* solid : _solids) mask |= layers.MaskOf(solid->collider.Layer());
    return static_cast<int>(mask);
}

btTransform BulletBody::CenterOfMassPose(const Transform& objectTransform) const {
    return ObjectWorldPose(objectTransform) * _principal;
}

btTransform BulletBody::CenterOfMassPose(const ObjectPose& objectPose) const {
    return ToBullet(objectPose.position, objectPose.rotation) * _principal;
}

void BulletBody::Teleport(const Transform& objectTransform) {
    _body.setCenterOfMassTransform(CenterOfMassPose(objectTransform));
    // Forced, because a plain activate leaves static and kinematic bodies as they are.
    _body.activate(true);
    _writtenPosition = objectTransform.Position();
    _writtenRotation = objectTransform.Rotation();
}

bool BulletBody::MovedSinceWriteBack(const Transform& objectTransform) const {
    // An exact comparison works because the stored values are what the transform itself reported.
    return objectTransform.Position() != _writtenPosition || objectTransform.Rotation() != _writtenRotation;
}

void BulletBody::BeginKinematicMove(const Transform& objectTransform) {
    _kinematicFrom = _body.getWorldTransform();
    _kinematicTo = CenterOfMassPose(objectTransform);
}

void BulletBody::MoveKinematic(int reached, int count) { _body.setWorldTransform(KinematicPoseAt(reached, count)); }

// Bullet measures from the pose it last saved to the current one, so this belongs after the
// substep's MoveKinematic.
void BulletBody::TakeKinematicVelocity() { _body.saveKinematicState(PhysicsWorld::FixedTimeStep); }

btTransform BulletBody::KinematicPoseAt(int reached, int count) const {
    // Returns the target itself, free of interpolation rounding, and keeps a count of 0 from
    // reaching the division. Below that, 1 of 4 substeps gives a quarter of the way.
    if (reached >= count) return _kinematicTo;
    const btScalar t = static_cast<btScalar>(reached) / static_cast<btScalar>(count);
    btTransform pose;
    pose.setOrigin(_kinematicFrom.getOrigin().lerp(_kinematicTo.getOrigin(), t));
    pose.setRotation(_kinematicFrom.getRotation().slerp(_kinematicTo.getRotation(), t));
    return pose;
}

void BulletBody::DeferKinematicMove(const Transform& objectTransform, int substeps) {
    // Where the last deferred motion ended is where Bullet's body would be now.
    _deferredFromBody = _deferredSubsteps == 0;
    // After an earlier deferral this is where that one ended, so only the newest motion is kept.
    // On a first deferral it is outdated, and _deferredFromBody makes Settle use the body's pose
    // instead.
    _deferredFrom = _deferredTo;
    const Transform::WorldPose& world = objectTransform.World();
    _deferredTo = {world.position, world.rotation};
    _deferredSubsteps = substeps;
}

// Must run before _principal changes, since the body's pose and the deferred poses converted here
// have to share one frame.
void BulletBody::Settle() {
    if (_deferredSubsteps == 0) return;
    const int count = _deferredSubsteps;
    _deferredSubsteps = 0;
    // Nothing moves Bullet's body while its motion is put off.
    _kinematicFrom = _deferredFromBody ? _body.getWorldTransform() : CenterOfMassPose(_deferredFrom);
    _kinematicTo = CenterOfMassPose(_deferredTo);
    // Bullet takes a kinematic body's velocity from its move in the last substep: from where the
    // one before left it (the frame's start, for a single substep) to the end.
    _body.setInterpolationWorldTransform(count > 1 ? KinematicPoseAt(count - 1, count) : _kinematicFrom);
    _body.setWorldTransform(_kinematicTo);
    // For 4 substeps over 4 units the saved pose is at 3 and the body at 4, so the velocity is 1
    // unit per fixed step.
    _body.saveKinematicState(PhysicsWorld::FixedTimeStep);
}

void BulletBody::WriteBack(Transform& objectTransform) {
    // The body's pose is the object's times _principal, so the inverse on the right gives the
    // object's pose back.
    const btTransform pose = _body.getWorldTransform() * _principal.inverse();
    objectTransform.SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
    // What the transform reports back, which a parent's rounding may make differ from what we set.
    _writtenPosition = objectTransform.Position();
    _writtenRotation = objectTransform.Rotation();
}

}  // namespace engine
