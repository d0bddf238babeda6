#pragma once
// A Bullet collision world holding one proxy per collider, posed from the transforms after the
// simulation step. Trigger overlaps are exact tests against it (not the solver's lingering
// contact points). Internal to the physics module.

#include <btBulletCollisionCommon.h>

namespace engine {

class LayerMatrix;
class PairSet;
struct ColliderState;

class OverlapWorld {
public:
    OverlapWorld();
    OverlapWorld(const OverlapWorld&) = delete;
    OverlapWorld& operator=(const OverlapWorld&) = delete;

    void Add(ColliderState& state);
    void Remove(ColliderState& state);
    void Pose(ColliderState& state, const btTransform& worldPose);
    /// Adds every pair the trigger reports now: colliders it overlaps whose layers meet its own,
    /// not on its own body; a pair of triggers is found from the one created first.
    void CollectOverlaps(ColliderState& trigger, const LayerMatrix& layers, PairSet& out);

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
};

}  // namespace engine
