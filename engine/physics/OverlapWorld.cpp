#include "engine/physics/OverlapWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {

ColliderState& StateOf(const btCollisionObject& object) { return *static_cast<ColliderState*>(object.getUserPointer()); }

bool ShouldReport(const ColliderState& trigger, const ColliderState& other, const LayerMatrix& layers) {
    if (&other == &trigger) return false;
    if (other.collider.IsTrigger() && other.id < trigger.id) return false;
    if (trigger.body && trigger.body == other.body) return false;  // parts of one body never meet
    return layers.Collide(trigger.collider.Layer(), other.collider.Layer());
}

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(ColliderState& trigger, const LayerMatrix& layers, PairSet& out)
        : _trigger(trigger), _layers(layers), _out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ShouldReport(_trigger, StateOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)), _layers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Closest-point queries also report near misses; only a real overlap counts.
        if (point.getDistance() < 0) {
            const btCollisionObject* other = a->getCollisionObject() == &_trigger.overlapProxy ? b->getCollisionObject()
                                                                                                : a->getCollisionObject();
            _out.Add(ColliderPair::Of(_trigger, StateOf(*other)));
        }
        return 0;
    }

private:
    ColliderState& _trigger;
    const LayerMatrix& _layers;
    PairSet& _out;
};

btDefaultCollisionConstructionInfo SmallPools() {
    // One query runs at a time, so a handful of manifolds and algorithms is plenty.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

OverlapWorld::OverlapWorld() : _configuration(SmallPools()) {
    // Queries use Bullet's closest-point algorithms, which for two boxes is GJK on boxes with
    // corners rounded by the margin; the box-box detector is exact, so queries use it as well.
    _dispatcher.registerClosestPointsCreateFunc(
        BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
        _configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
}

void OverlapWorld::Add(ColliderState& state) {
    btCollisionObject& proxy = state.overlapProxy;
    proxy.setCollisionShape(&state.shape);
    proxy.setUserPointer(&state);
    proxy.forceActivationState(DISABLE_DEACTIVATION);
    // Group and mask 0: the broadphase keeps no pairs of its own; queries choose with ShouldReport.
    _world.addCollisionObject(&proxy, 0, 0);
    state.inOverlapWorld = true;
}

void OverlapWorld::Remove(ColliderState& state) {
    _world.removeCollisionObject(&state.overlapProxy);
    state.inOverlapWorld = false;
}

void OverlapWorld::Pose(ColliderState& state, const btTransform& worldPose) {
    state.overlapProxy.setWorldTransform(worldPose);
    _world.updateSingleAabb(&state.overlapProxy);
}

void OverlapWorld::CollectOverlaps(ColliderState& trigger, const LayerMatrix& layers, PairSet& out) {
    OverlapCollector collector(trigger, layers, out);
    _world.contactTest(&trigger.overlapProxy, collector);
}

}  // namespace engine
