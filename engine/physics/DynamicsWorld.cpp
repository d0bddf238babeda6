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

void KinematicAwareWorld::updateAabbs() {
    if (dynamicBodies > 0) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->isKinematicObject()) continue;
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
}

void KinematicAwareWorld::saveKinematicState(btScalar timeStep) {
    if (dynamicBodies > 0) btDiscreteDynamicsWorld::saveKinematicState(timeStep);
}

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
    if (!body.isStaticOrKinematicObject()) ++_world.dynamicBodies;
    body.forceActivationState(body.isKinematicObject() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
}

void DynamicsWorld::Remove(btRigidBody& body) {
    if (!body.isStaticOrKinematicObject()) --_world.dynamicBodies;
    _world.removeRigidBody(&body);
}

void DynamicsWorld::Add(btCollisionObject& object, int group, int mask) {
    _world.addCollisionObject(&object, group, mask);
}

void DynamicsWorld::Remove(btCollisionObject& object) { _world.removeCollisionObject(&object); }

void DynamicsWorld::StepOnce(btScalar seconds) {
    // No internal substepping: the caller runs the fixed steps and moves kinematic bodies between them.
    _world.stepSimulation(seconds, 0, seconds);
}

}  // namespace engine
