#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPose.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/OverlapWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TouchTracker.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Float frame times rarely add up to whole substeps exactly; this keeps 1/60 s at two substeps.
constexpr double SubStepTolerance = 1e-6;

ColliderPlacement PlacementFor(const Collider& collider, const BulletBody* body) {
    if (collider.IsTrigger()) return ColliderPlacement::None;
    return body ? ColliderPlacement::InBody : ColliderPlacement::Static;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : _dynamics(std::make_unique<DynamicsWorld>()),
      _overlaps(std::make_unique<OverlapWorld>(_layers)),
      _triggers(std::make_unique<TriggerTracker>()),
      _touches(std::make_unique<TouchTracker>()),
      _delivery(std::make_unique<ContactDelivery>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    _layers.Set(a, b, collide);
    _layersChanged = true;
    _dirty = true;
}

void PhysicsWorld::Register(Collider& collider) {
    ColliderState& state = *collider._state;
    state.registered = true;
    ++state.registration;
    state.needsPose = true;
    _colliders.push_back(&state);
    // Room for every collider to be static and move, taken when the list grows rather than in a later step.
    _statics.reserve(_colliders.capacity());
    _moved.reserve(_colliders.capacity());
    _reshaped.reserve(_colliders.capacity());
    _dirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderState& state = *collider._state;
    Detach(state);
    if (state.overlapGroup) _overlaps->Remove(state);
    std::erase(_colliders, &state);
    std::erase(_statics, &state);
    _triggers->Forget(state);
    _touches->Forget(state);
    state.registered = false;
}

void PhysicsWorld::Register(Rigidbody& body) {
    body._registered = true;
    body._body->SetObjectTransform(body.GetTransform());
    // Its colliders' group learns from here that one of them moved within the body.
    body.GetTransform().SetCountsChangesBelow(true);
    body._body->MarkRebuild();
    _bodies.push_back(body._body.get());
    _dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BulletBody& bullet = *body._body;
    if (bullet.inWorld) {
        _dynamics->Remove(bullet.Body());
        bullet.inWorld = false;
    }
    // Its colliders become static or join another body at the next sync. They are its overlap
    // group's members (placed colliders always join their body's group), and the group goes with
    // the last of them.
    while (const OverlapGroup* group = bullet.overlapGroup) {
        ColliderState& state = *group->members.back().state;
        _overlaps->Remove(state);
        Detach(state);
    }
    std::erase(_bodies, &bullet);
    body.GetTransform().SetCountsChangesBelow(false);
    body._registered = false;
    _dirty = true;
}

void PhysicsWorld::Sync() {
    if (!_dirty) return;
    _dirty = false;
    if (_layersChanged) ApplyLayerChange();
    _statics.clear();
    for (ColliderState* state : _colliders) {
        PlaceCollider(*state);
        if (state->placement == ColliderPlacement::Static) _statics.push_back(state);
    }
    RebuildChangedBodies();
}

void PhysicsWorld::SyncMoved() {
    Sync();
    // Before the groups are fitted, which poses their members: a static collider whose centre or
    // size changed is still marked.
    _moved.clear();
    for (ColliderState* state : _statics) {
        if (state->needsPose || state->transform.WorldChanges() != state->staticChanges) _moved.push_back(state);
    }
    // A collider changes body only when a body or collider is switched on or off, or an object
    // is re-parented; each of those makes the step a full Sync. A move keeps the body.
    _overlaps->FindReshaped(_reshaped);
    for (const OverlapGroup* group : _reshaped) {
        for (const OverlapMember& member : group->members) RefitCollider(*member.state);
    }
    _overlaps->FitIntoFrames(_reshaped);
    RebuildChangedBodies();
}

void PhysicsWorld::RebuildChangedBodies() {
    for (BulletBody* body : _bodies) {
        if (body->NeedsRebuild()) Rebuild(*body);
    }
}

void PhysicsWorld::PlaceCollider(ColliderState& state) {
    Collider& collider = state.collider;
    state.fittedScale = state.transform.LossyScale();
    const bool resized = collider.FitShape(state.fittedScale);
    Rigidbody* attached = collider.AttachedRigidbody();
    BulletBody* body = attached ? attached->_body.get() : nullptr;
    if (body != state.body || PlacementFor(collider, body) != state.placement) {
        Detach(state);
        Attach(state, body);
        if (state.overlapGroup && state.overlapGroup->body != body) _overlaps->Remove(state);
    } else {
        RebuildBodyIfMovedWithin(state, resized);
    }
    if (!state.overlapGroup) {
        _overlaps->Add(state);
    } else if (state.needsPose) {
        _overlaps->MemberReshaped(state);
    }
}

void PhysicsWorld::RefitCollider(ColliderState& state) {
    // The same scale fits the same shape: a centre or size change goes through PlaceCollider.
    const Vector3 scale = state.transform.LossyScale();
    bool resized = false;
    if (scale != state.fittedScale) {
        state.fittedScale = scale;
        resized = state.collider.FitShape(scale);
    }
    RebuildBodyIfMovedWithin(state, resized);
}

void PhysicsWorld::RebuildBodyIfMovedWithin(ColliderState& state, bool resized) {
    if (state.placement != ColliderPlacement::InBody) return;
    if (resized || !(ColliderPoseInBody(state, state.body->ObjectTransform()) == state.poseInBody)) {
        state.body->MarkRebuild();
    }
}

void PhysicsWorld::Attach(ColliderState& state, BulletBody* body) {
    state.body = body;
    state.placement = PlacementFor(state.collider, body);
    if (state.placement == ColliderPlacement::InBody) body->AddSolid(state);
    if (state.placement == ColliderPlacement::Static) AddStatic(state);
}

void PhysicsWorld::Detach(ColliderState& state) {
    if (state.placement == ColliderPlacement::InBody) state.body->RemoveSolid(state);
    if (state.placement == ColliderPlacement::Static) _dynamics->Remove(*state.staticObject);
    state.body = nullptr;
    state.placement = ColliderPlacement::None;
}

void PhysicsWorld::AddStatic(ColliderState& state) {
    if (!state.staticObject) state.staticObject = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.staticObject;
    object.setCollisionShape(&state.shape);
    object.setUserPointer(&state);
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object.setWorldTransform(ColliderWorldPose(state));
    state.staticChanges = state.transform.WorldChanges();
    const int layer = state.collider.Layer();
    _dynamics->Add(object, static_cast<int>(LayerMatrix::BitOf(layer)), static_cast<int>(_layers.MaskOf(layer)));
}

void PhysicsWorld::Rebuild(BulletBody& body) {
    if (body.inWorld) _dynamics->Remove(body.Body());
    const Rigidbody& owner = body.Owner();
    body.Rebuild(body.ObjectTransform(), BodySettings{owner.Mass(), owner.IsKinematic(), owner.UseGravity()},
                 _dynamics->Gravity());
    _dynamics->Add(body.Body(), body.Group(), body.Mask(_layers));
    body.inWorld = true;
}

void PhysicsWorld::ApplyLayerChange() {
    _layersChanged = false;
    for (ColliderState* state : _colliders) {
        // The overlap groups take the layers they meet from the matrix.
        if (state->overlapGroup) _overlaps->Remove(*state);
        if (state->placement != ColliderPlacement::Static) continue;
        _dynamics->Remove(*state->staticObject);
        AddStatic(*state);
    }
    for (BulletBody* body : _bodies) body->MarkRebuild();
}

void PhysicsWorld::Step(float deltaTime) {
    if (!(deltaTime > 0.0f)) return;
    SyncMoved();
    const int substeps = TakeSubSteps(deltaTime);
    // Nothing meets a kinematic body but a dynamic one: with none in the world, their moves wait.
    const bool kinematicsWait = substeps > 0 && !_dynamics->HasDynamicBodies();
    PrepareBodies(substeps, kinematicsWait);
    for (int i = 0; i < substeps; ++i) RunSubStep(i, substeps, kinematicsWait);
    if (substeps > 0) WriteBackBodies();
    _touches->ReleaseSeparated();
    _triggers->Update(*_overlaps, *_delivery);
    _delivery->DeliverAll();
}

void PhysicsWorld::PrepareBodies(int substeps, bool kinematicsWait) {
    if (kinematicsWait) {
        for (BulletBody* body : _bodies) {
            assert(body->IsKinematic() && "bodies wait only while none in the world is dynamic");
            body->DeferKinematicMove(body->ObjectTransform(), substeps);
        }
    } else {
        for (BulletBody* body : _bodies) {
            const Transform& transform = body->ObjectTransform();
            if (body->IsKinematic()) {
                body->Settle();
                body->BeginKinematicMove(transform);
            } else if (body->MovedSinceWriteBack(transform)) {
                body->Teleport(transform);
            }
        }
    }
    // Nothing moves a transform between the sync and here.
    for (ColliderState* state : _moved) {
        state->staticObject->setWorldTransform(ColliderWorldPose(*state));
        state->staticChanges = state->transform.WorldChanges();
    }
}

int PhysicsWorld::TakeSubSteps(float deltaTime) {
    _accumulator += deltaTime;
    const int due = static_cast<int>((_accumulator + SubStepTolerance) / FixedTimeStep);
    if (due > MaxSubSteps) {
        _accumulator = 0.0;
        return MaxSubSteps;
    }
    _accumulator = std::max(0.0, _accumulator - due * static_cast<double>(FixedTimeStep));
    return due;
}

void PhysicsWorld::RunSubStep(int index, int count, bool kinematicsWait) {
    // While they wait, every body is kinematic.
    if (!kinematicsWait) {
        for (BulletBody* body : _bodies) {
            if (!body->IsKinematic()) {
                body->RememberVelocity();
                continue;
            }
            body->MoveKinematic(index + 1, count);
            body->RememberVelocity();
            body->TakeKinematicVelocity();
        }
    }
    _dynamics->StepOnce(FixedTimeStep);
    _touches->CollectEnters(_dynamics->Dispatcher(), index, *_delivery);
}

void PhysicsWorld::WriteBackBodies() {
    for (BulletBody* body : _bodies) {
        if (!body->IsKinematic()) body->WriteBack(body->ObjectTransform());
    }
}

}  // namespace engine
