#include "engine/physics/DynamicsWorld.h"

namespace engine {

namespace {
constexpr btScalar StandardGravity = 9.81f;

bool IsDynamic(const btBroadphaseProxy& proxy) {
    return !static_cast<const btCollisionObject*>(proxy.m_clientObject)->isStaticOrKinematicObject();
}
}  // namespace

bool DynamicPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const bool layersMeet = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                            (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return layersMeet && (IsDynamic(*a) || IsDynamic(*b));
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
    if (!object.isKinematicObject()) _nonKinematicStale = true;
}

void KinematicAwareWorld::Removing(const btCollisionObject& object) {
    const int count = m_collisionObjects.size();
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
    _world.setGravity(btVector3(0, -StandardGravity, 0));
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
}

void DynamicsWorld::Add(btRigidBody& body, int group, int mask) {
    // Groups go in explicitly: left to itself, Bullet files kinematic bodies under the static group.
    _world.addRigidBody(&body, group, mask);
    _world.Added(body);
    if (!body.isStaticOrKinematicObject()) ++_world.dynamicBodies;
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
