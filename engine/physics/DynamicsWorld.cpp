/*
 * Steps a Bullet world and spares kinematic bodies the work that can lead to no contact. Bodies
 * enter and leave through DynamicsWorld, which keeps dynamicBodies and the list of non-kinematic
 * objects in step with Bullet's own arrays. StepOnce leads to a whole Bullet step or to collision
 * detection alone; either way updateAabbs feeds bounds to the broadphase through setAabb. A body
 * must stay static, kinematic or dynamic while it is in the world, since it is counted and filed
 * by its kind when it joins.
 */
#include "engine/physics/DynamicsWorld.h"

namespace engine {

namespace {
constexpr btScalar StandardGravity = 9.81f;

bool IsDynamic(const btBroadphaseProxy& proxy) {
    return !static_cast<const btCollisionObject*>(proxy.m_clientObject)->isStaticOrKinematicObject();
}
}  // namespace

bool DynamicPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // An entry of group 4, mask 2 against one of group 2, mask 1 fails: 2 & 2 is set but 4 & 1 is
    // not.
    const bool layersMeet = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                            (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return layersMeet && (IsDynamic(*a) || IsDynamic(*b));
}

// What follows mirrors Bullet's own dbvt update, which these settings of its header shape.
static_assert(DBVT_BP_PREVENTFALSEUPDATE == 0, "Bullet's broadphase skips updates that change nothing");
#ifdef DBVT_BP_SORTPAIRS
#error "Bullet's broadphase sorts the proxies of its pairs"
#endif

namespace {

constexpr int kProxiesRoom = 32;  // static objects and dynamic bodies, before the lists grow

bool IsKinematic(const btDbvtProxy& proxy) {
    return static_cast<const btCollisionObject*>(proxy.m_clientObject)->isKinematicObject();
}

void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

// A null links[0] marks the head, so removing that one moves the root itself. The item keeps its
// old links until ListAppend overwrites them.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) {
        item->links[0]->links[1] = item->links[1];
    } else {
        list = item->links[1];
    }
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

/// Each overlap found is offered to the pair cache and counted, as Bullet's own search does.
struct PairFinder final : btDbvt::ICollide {
    explicit PairFinder(btDbvtBroadphase& broadphase) : broadphase(broadphase) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
};

}  // namespace

KinematicAwareBroadphase::KinematicAwareBroadphase() {
    _static.reserve(kProxiesRoom);
    _dynamic.reserve(kProxiesRoom);
}

btBroadphaseProxy* KinematicAwareBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                         int shapeType, void* userPtr, int group, int mask,
                                                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    const auto& object = *static_cast<const btCollisionObject*>(userPtr);
    if (object.isStaticObject()) {
        _static.push_back(proxy);
    } else if (!object.isKinematicObject()) {
        _dynamic.push_back(proxy);
    }
    return proxy;
}

void KinematicAwareBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // An entry is in one list at most, and removing an absent one does nothing. This has to come
    // before the base call, which frees the proxy.
    _static.remove(static_cast<btDbvtProxy*>(proxy));
    _dynamic.remove(static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void KinematicAwareBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                       const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Taken before the step's first search can add a pair; zero is a real count, so -1 marks it as
    // not yet taken.
    if (_pairsAtStart < 0) _pairsAtStart = m_paircache->getNumOverlappingPairs();
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = false;
    if (proxy->stage == STAGECOUNT) {  // from the fixed set to the moving one
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        moved = true;
    } else {
        ++m_updates_call;
        // A small move gets a volume widened by the margin and stretched the way the body went, so
        // later moves may stay inside it and leave the tree alone; update then returns false. Only
        // the sign of delta counts: a box 2 wide moving by -0.1 along x is stretched by -1 *
        // m_prediction.
        if (Intersect(proxy->leaf->volume, aabb)) {
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                moved = true;
            }
        } else {  // a jump
            m_sets[0].update(proxy->leaf, aabb);
            ++m_updates_done;
            moved = true;
        }
    }
    // The stage still names the list the entry is in, so it must be unlinked before the stage
    // changes. Joining the current stage keeps the entry in the moving set until the stages come
    // round to it again.
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!moved) return;
    m_needcleanup = true;
    if (m_deferedcollide) return;
    // The kind is tested first because MaySkipSearch also adds to the step's counters, which are
    // for kinematic entries alone.
    if (IsKinematic(*proxy) && MaySkipSearch(*proxy->leaf)) return;
    Search(*proxy);
}

bool KinematicAwareBroadphase::MaySkipSearch(const btDbvtNode& leaf) {
    int overlaps = 0;
    for (int i = 0; i < _static.size(); ++i) {
        if (Intersect(_static[i]->leaf->volume, leaf.volume)) ++overlaps;
    }
    _staticOverlaps += overlaps;
    // The 1 is the value Bullet's overlap counter starts from. With 3 pairs at the start, one
    // static overlap from before and one here give 1 + 2 = 3, enough to go on; with 4 pairs the
    // search must run.
    if (1 + _staticOverlaps < _pairsAtStart) return false;
    for (int i = 0; i < _dynamic.size(); ++i) {
        if (Intersect(_dynamic[i]->leaf->volume, leaf.volume)) return false;
    }
    // Counted only on a skip: a search that runs adds its own finds to m_newpairs, and they would
    // count twice.
    _skippedStaticOverlaps += overlaps;
    return true;
}

void KinematicAwareBroadphase::Search(btDbvtProxy& proxy) {
    PairFinder finder(*this);
    // The fixed set comes before the moving one, as in Bullet, because this decides the order in
    // which new pairs enter the cache.
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy.leaf, finder);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy.leaf, finder);
}

void KinematicAwareBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The skipped searches would have found at least these; the clean-up sizes its share from them.
    m_newpairs += _skippedStaticOverlaps;
    _pairsAtStart = -1;
    _staticOverlaps = 0;
    _skippedStaticOverlaps = 0;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void KinematicAwareWorld::Step(btScalar seconds) {
    if (_steppedWhole && NothingCanMove()) {
        StepBroadphaseOnly(seconds);
        return;
    }
    // No internal substepping: the caller runs the fixed steps and moves kinematic bodies between them.
    stepSimulation(seconds, 0, seconds);
    _steppedWhole = true;
}

bool KinematicAwareWorld::NothingCanMove() const {
    return dynamicBodies == 0 && m_constraints.size() == 0 && m_actions.size() == 0 &&
           m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() == 0;
}

void KinematicAwareWorld::StepBroadphaseOnly(btScalar seconds) {
    // What stepSimulation(seconds, 0, seconds) leaves behind in such a world; the rest of it
    // only visits bodies it then skips, or finds no island to solve.
    m_fixedTimeStep = 0;
    m_localTime = m_latencyMotionStateInterpolation ? 0 : seconds;
    releasePredictiveContacts();  // those of a dynamic body that has just left
    btDispatcherInfo& dispatchInfo = getDispatchInfo();
    dispatchInfo.m_timeStep = seconds;
    dispatchInfo.m_stepCount = 0;
    dispatchInfo.m_debugDraw = getDebugDrawer();
    getSolverInfo().m_timeStep = seconds;
    // Must come last: it reads the dispatch info set above, and calls back into updateAabbs and
    // the broadphase's calculateOverlappingPairs.
    performDiscreteCollisionDetection();
}

void KinematicAwareWorld::updateAabbs() {
    if (dynamicBodies > 0) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    if (_nonKinematicStale) ListNonKinematic();
    for (int i = 0; i < _nonKinematic.size(); ++i) {
        btCollisionObject* object = _nonKinematic[i];
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
}

void KinematicAwareWorld::ListNonKinematic() {
    _nonKinematic.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        if (!m_collisionObjects[i]->isKinematicObject()) _nonKinematic.push_back(m_collisionObjects[i]);
    }
    _nonKinematicStale = false;
}

void KinematicAwareWorld::Added(const btCollisionObject& object) {
    // A new object goes to the end of Bullet's array, so a kinematic one leaves the order of the
    // others as it was.
    if (!object.isKinematicObject()) _nonKinematicStale = true;
}

void KinematicAwareWorld::Removing(const btCollisionObject& object) {
    const int count = m_collisionObjects.size();
    // From K1, S1, S2, taking out kinematic K1 puts S2 in its place: the order becomes S2, S1 and
    // the list is stale. Were the last object kinematic, the others would keep their order.
    if (!object.isKinematicObject() || (count > 0 && !m_collisionObjects[count - 1]->isKinematicObject())) {
        _nonKinematicStale = true;
    }
}

void KinematicAwareWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    // The dynamic bodies' passes are each body on its own, so their order does not matter.
    if (body->isKinematicObject()) m_nonStaticRigidBodies.remove(body);
}

void KinematicAwareWorld::saveKinematicState(btScalar /*timeStep*/) {}

btDefaultCollisionConstructionInfo DynamicsWorld::GamePools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

DynamicsWorld::DynamicsWorld() {
    // Set before any body joins, because Bullet hands the world's gravity to a dynamic body as it
    // is added.
    _world.setGravity(btVector3(0, -StandardGravity, 0));
    // The cache keeps this pointer; _filter is declared before _world and so outlives it.
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
}

void DynamicsWorld::Add(btRigidBody& body, int group, int mask) {
    // Groups go in explicitly: left to itself, Bullet files kinematic bodies under the static group.
    _world.addRigidBody(&body, group, mask);
    _world.Added(body);
    if (!body.isStaticOrKinematicObject()) ++_world.dynamicBodies;
    // Follows addRigidBody, which puts static bodies to sleep. Forced, because the plain setter
    // does not replace DISABLE_DEACTIVATION.
    body.forceActivationState(body.isKinematicObject() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
}

void DynamicsWorld::Remove(btRigidBody& body) {
    if (!body.isStaticOrKinematicObject()) --_world.dynamicBodies;
    _world.Removing(body);
    _world.removeRigidBody(&body);
}

void DynamicsWorld::Add(btCollisionObject& object, int group, int mask) {
    _world.addCollisionObject(&object, group, mask);
    _world.Added(object);
}

void DynamicsWorld::Remove(btCollisionObject& object) {
    _world.Removing(object);
    _world.removeCollisionObject(&object);
}

void DynamicsWorld::StepOnce(btScalar seconds) { _world.Step(seconds); }

}  // namespace engine
