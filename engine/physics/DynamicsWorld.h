#pragma once
// The Bullet world that simulates the solid colliders. Internal to the physics module.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Broadphase test of the dynamics world: layers must meet both ways, and at least one side must
/// be a dynamic body (static and kinematic things never push each other).
class DynamicPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// Bullet's dbvt broadphase, less the tree searches of moved kinematic bodies that no dynamic body
/// is near. A kinematic body pairs only with a dynamic one, so when its moved entry meets no
/// dynamic body's, the search for its overlaps can add no pair. Entries, trees and stages are
/// updated as Bullet does (this is its update, search aside); what a search leaves behind besides
/// pairs is its count of the overlaps it found, which sets how many pairs the step's clean-up
/// re-checks: all of them once the step found at least as many overlaps as there are pairs. So a
/// search is skipped only when the static objects that this step's moved kinematic entries
/// overlap are already as many as the pairs when the step began, and those overlaps are counted
/// as found: every pair is re-checked, as it would have been.
class KinematicAwareBroadphase final : public btDbvtBroadphase {
public:
    KinematicAwareBroadphase();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    /// For a moved kinematic entry: whether its search may be skipped; counts its static overlaps.
    [[nodiscard]] bool MaySkipSearch(const btDbvtNode& leaf);
    void Search(btDbvtProxy& proxy);

    btAlignedObjectArray<btDbvtProxy*> _static;
    btAlignedObjectArray<btDbvtProxy*> _dynamic;
    int _pairsAtStart = -1;          // when the step's first entry was updated; -1 before
    int _staticOverlaps = 0;         // of the kinematic entries the step moved
    int _skippedStaticOverlaps = 0;  // of those whose search was skipped
};

/// Bullet's world, less the upkeep of kinematic bodies while no dynamic body is there to meet
/// them: they only ever pair with a dynamic body, so until one joins, their broadphase entries
/// and their velocities can wait (the physics world defers their moves meanwhile). The substep in
/// which one joins brings every entry up to date before any pair is looked for.
class KinematicAwareWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// One step of exactly `seconds`. While nothing can move, touch or be pushed (no dynamic body,
    /// constraint, action or pair), Bullet's passes over every body would change nothing, so only
    /// the broadphase runs: its trees and stages change with every step, and later pairs, and so
    /// the order the solver takes them in, depend on them.
    void Step(btScalar seconds);

    /// Bullet's passes over its moving bodies do nothing for a kinematic one, so it is left out of
    /// their list; the physics world moves it and takes its velocity (BulletBody::MoveKinematic).
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void updateAabbs() override;
    /// Nothing: see addRigidBody.
    void saveKinematicState(btScalar timeStep) override;

    void Added(const btCollisionObject& object);
    /// Before `object` is taken out: Bullet moves the last object into its slot.
    void Removing(const btCollisionObject& object);

    int dynamicBodies = 0;  // dynamic (neither static nor kinematic) bodies in the world

private:
    [[nodiscard]] bool NothingCanMove() const;
    void StepBroadphaseOnly(btScalar seconds);
    void ListNonKinematic();

    // Those whose bounds a step updates while no dynamic body is in the world, in the world's order.
    btAlignedObjectArray<btCollisionObject*> _nonKinematic;
    bool _nonKinematicStale = true;
    // Bullet's step takes the memory its parts keep on its first run; running that one whole means
    // a later step never allocates.
    bool _steppedWhole = false;
};

class DynamicsWorld {
public:
    DynamicsWorld();
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    void Add(btRigidBody& body, int group, int mask);
    void Remove(btRigidBody& body);
    void Add(btCollisionObject& object, int group, int mask);
    void Remove(btCollisionObject& object);
    /// One substep of exactly `seconds`.
    void StepOnce(btScalar seconds);

    [[nodiscard]] bool HasDynamicBodies() const { return _world.dynamicBodies > 0; }
    [[nodiscard]] btDispatcher& Dispatcher() { return _dispatcher; }
    [[nodiscard]] btVector3 Gravity() const { return _world.getGravity(); }

private:
    /// Bullet's default pools hold 4,096 contact manifolds and algorithms (several megabytes), and
    /// every slot is written when the pool is made. A drive has a few dozen pairs touching at most
    /// (42 manifolds and 89 algorithms at once in the worst of every shipped level, soaks of a
    /// clumsy player included), and a full pool only falls back to the heap: 128 manifolds (880
    /// bytes each) and 256 algorithms leave room three times over.
    [[nodiscard]] static btDefaultCollisionConstructionInfo GamePools();

    btDefaultCollisionConfiguration _configuration{GamePools()};
    btCollisionDispatcher _dispatcher{&_configuration};
    KinematicAwareBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    DynamicPairFilter _filter;
    KinematicAwareWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
};

}  // namespace engine
