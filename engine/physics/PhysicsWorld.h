#pragma once
// The scene's physics: rigid bodies and colliders over Bullet, stepped once per frame.
//
// Step: poses of static colliders and kinematic bodies are taken from their transforms; the
// simulation advances in fixed substeps; dynamic bodies write their poses back; then trigger
// enter/exit (exact overlaps of this frame against the last) and collision enter (first contact
// of a solid pair) are delivered, exits first, in the creation order of the colliders.
//
// In Bullet, each rigid body is one body whose compound shape holds its solid colliders, and a
// solid collider without a body is a static object. Separately, triggers are tested exactly in an
// overlap world of its own after the step, where a body's colliders are posed only when the body
// comes near another. Colliders are re-placed only when their transforms (or their shapes) changed;
// a body's only when something moved them within the body.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/LayerMatrix.h"

namespace engine {

class Collider;
class Rigidbody;
class BulletBody;
class ContactDelivery;
class DynamicsWorld;
class OverlapWorld;
class TouchTracker;
class TriggerTracker;
class Transform;
struct ColliderState;
struct OverlapGroup;

class PhysicsWorld {
public:
    /// Length of one simulation substep in scaled seconds.
    static constexpr float FixedTimeStep = 1.0f / 120.0f;
    /// Substeps per frame at most; time beyond them is dropped so a slow frame cannot snowball.
    static constexpr int MaxSubSteps = 8;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// Advances by `deltaTime` scaled seconds and delivers the contacts; 0 (time stopped) does nothing.
    void Step(float deltaTime);

    /// Whether colliders on layers `a` and `b` (0..31) meet at all; every pair meets by default.
    void SetLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool LayersCollide(int a, int b) const { return _layers.Collide(a, b); }

    /// An object was re-parented: its colliders may belong to another body from the next step.
    void HierarchyChanged() { _dirty = true; }

private:
    friend class Collider;
    friend class Rigidbody;

    std::uint64_t NextCreationId() { return _nextCreationId++; }
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    /// Rigid bodies made and freed in the scene, switched on or not (a pool's idle ones too).
    void BodyMade();
    void BodyFreed() { --_bodiesMade; }
    void MarkDirty() { _dirty = true; }
    /// Brings Bullet up to date after colliders or bodies were switched on or off, or changed;
    /// nothing when none was.
    void Sync();
    /// At the start of a step: as Sync, and re-places the colliders that moved within their bodies
    /// and the static ones that moved.
    void SyncMoved();
    void RebuildChangedBodies();

    void PlaceCollider(ColliderState& state);
    /// A collider that moved but kept its body: its shape follows the scale, and its body is
    /// rebuilt when the collider moved within it.
    void RefitCollider(ColliderState& state);
    void RebuildBodyIfMovedWithin(ColliderState& state, bool resized);
    void Attach(ColliderState& state, BulletBody* body);
    void Detach(ColliderState& state);
    void AddStatic(ColliderState& state);
    void Rebuild(BulletBody& body);
    void ApplyLayerChange();
    void PrepareBodies(int substeps, bool kinematicsWait);
    [[nodiscard]] int TakeSubSteps(float deltaTime);
    void RunSubStep(int index, int count, bool kinematicsWait);
    void WriteBackBodies();

    std::unique_ptr<DynamicsWorld> _dynamics;
    std::unique_ptr<OverlapWorld> _overlaps;
    std::unique_ptr<TriggerTracker> _triggers;
    std::unique_ptr<TouchTracker> _touches;
    std::unique_ptr<ContactDelivery> _delivery;
    LayerMatrix _layers;
    std::vector<ColliderState*> _colliders;  // switched on, in registration order
    std::vector<ColliderState*> _statics;    // those placed as static objects
    std::vector<ColliderState*> _moved;      // statics moved since placed, as found at the start of the step
    std::vector<OverlapGroup*> _reshaped;    // groups whose members moved within, likewise
    std::vector<BulletBody*> _bodies;        // switched on, in registration order
    std::size_t _bodiesMade = 0;
    double _accumulator = 0.0;
    std::uint64_t _nextCreationId = 1;
    bool _dirty = false;
    bool _layersChanged = false;
};

}  // namespace engine
