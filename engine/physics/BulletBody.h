#pragma once
// The Bullet side of a Rigidbody: one rigid body whose compound shape holds the body's solid
// colliders, with its centre of mass at their volume-weighted centre. Internal to the physics module.

#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/math/Math.h"

namespace engine {

class LayerMatrix;
class Rigidbody;
class Transform;
struct ColliderState;
struct OverlapGroup;

struct BodySettings {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
};

class BulletBody {
public:
    explicit BulletBody(Rigidbody& owner);
    BulletBody(const BulletBody&) = delete;
    BulletBody& operator=(const BulletBody&) = delete;

    [[nodiscard]] Rigidbody& Owner() const { return _owner; }
    /// The owner's transform; set when the body is switched on.
    [[nodiscard]] Transform& ObjectTransform() const { return *_objectTransform; }
    void SetObjectTransform(Transform& transform) { _objectTransform = &transform; }
    /// As last rebuilt.
    [[nodiscard]] bool IsKinematic() const { return _body.isKinematicObject(); }
    [[nodiscard]] btRigidBody& Body() { return _body; }
    [[nodiscard]] const btRigidBody& Body() const { return _body; }
    /// Bullet's body with any deferred kinematic motion given to it, for whoever reads or sets its motion.
    [[nodiscard]] btRigidBody& Settled() {
        Settle();
        return _body;
    }

    /// Adds a solid collider; takes effect at the next rebuild.
    void AddSolid(ColliderState& state);
    /// Takes a solid collider out of the compound at once, so its shape may go away.
    void RemoveSolid(ColliderState& state);

    /// Bullet's body as newly constructed (at rest, nothing remembered of its motion), for a
    /// body reused from a pool. Only while out of the world.
    void ResetMotion();

    [[nodiscard]] bool NeedsRebuild() const { return _needsRebuild; }
    void MarkRebuild() { _needsRebuild = true; }
    /// Shape, centre of mass, mass and flags from the solids posed under `objectTransform`;
    /// the body is placed where the transform is and keeps its velocity. Only while out of the world.
    void Rebuild(const Transform& objectTransform, const BodySettings& settings, const btVector3& gravity);
    /// Broadphase group and mask from the layers of the solids.
    [[nodiscard]] int Group() const;
    [[nodiscard]] int Mask(const LayerMatrix& layers) const;

    /// Puts the body where the transform is, keeping its velocity.
    void Teleport(const Transform& objectTransform);
    /// A dynamic body whose transform was moved by someone else since the last write-back.
    [[nodiscard]] bool MovedSinceWriteBack(const Transform& objectTransform) const;
    /// Kinematic: the frame's motion runs from where the body is to where the transform is.
    void BeginKinematicMove(const Transform& objectTransform);
    /// Kinematic: places the body at substep `reached` of `count` along the frame's motion.
    void MoveKinematic(int reached, int count);
    /// Kinematic, after MoveKinematic: the velocity of the substep's move, which Bullet reads.
    void TakeKinematicVelocity();
    /// Kinematic, while nothing in the world can meet it: the frame's motion of `substeps` substeps
    /// is noted, and Bullet's body is moved only when it is next needed (Settle).
    void DeferKinematicMove(const Transform& objectTransform, int substeps);
    /// Puts Bullet's body where the deferred motion left it, with the velocity its last substep
    /// would have given it, as if it had been moved every substep. Nothing when none is deferred.
    void Settle();
    void WriteBack(Transform& objectTransform);

    void RememberVelocity() { _velocityBeforeStep = _body.getLinearVelocity(); }
    [[nodiscard]] const btVector3& VelocityBeforeStep() const { return _velocityBeforeStep; }

    bool inWorld = false;
    OverlapGroup* overlapGroup = nullptr;  // its colliders' group in the overlap world

private:
    /// Where the body's object is in the world.
    struct ObjectPose {
        Vector3 position;
        Quaternion rotation;
    };

    [[nodiscard]] btTransform CenterOfMassPose(const Transform& objectTransform) const;
    [[nodiscard]] btTransform CenterOfMassPose(const ObjectPose& objectPose) const;
    [[nodiscard]] btTransform KinematicPoseAt(int reached, int count) const;
    void ApplySettings(const BodySettings& settings, const btVector3& inertia, const btVector3& gravity);

    Rigidbody& _owner;
    Transform* _objectTransform = nullptr;
    btCompoundShape _compound;
    btRigidBody _body;
    btTransform _principal = btTransform::getIdentity();  // centre of mass frame within the object
    std::vector<ColliderState*> _solids;                  // by creation id
    std::vector<btScalar> _childMasses;
    btTransform _kinematicFrom = btTransform::getIdentity();
    btTransform _kinematicTo = btTransform::getIdentity();
    // The last frame's kinematic motion not yet given to Bullet: its substeps, where it took the
    // object, and where it started (Bullet's body, for the first frame put off, else where the
    // frame before took the object). Kept as the object's poses; Bullet's are built when settled.
    int _deferredSubsteps = 0;
    bool _deferredFromBody = false;
    ObjectPose _deferredFrom{};
    ObjectPose _deferredTo{};
    Vector3 _writtenPosition{0.0f};
    Quaternion _writtenRotation = IdentityRotation();
    btVector3 _velocityBeforeStep{0, 0, 0};
    bool _needsRebuild = true;
};

}  // namespace engine
