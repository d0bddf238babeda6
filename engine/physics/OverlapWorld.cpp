#include "engine/physics/OverlapWorld.h"

#include <algorithm>
#include <cassert>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {

/// Bodies and lone colliders in the overlap world at once, and colliders of a body (a traffic
/// car has eight), that a drive of the shipped levels stays within.
constexpr std::size_t kGroupsRoom = 128;
constexpr std::size_t kMembersRoom = 8;

const OverlapGroup& GroupOf(const btBroadphaseProxy& proxy) {
    return *static_cast<const OverlapGroup*>(proxy.m_clientObject);
}

bool BoundsOverlap(const ColliderState& a, const ColliderState& b) {
    return a.aabbMin.x() <= b.aabbMax.x() && b.aabbMin.x() <= a.aabbMax.x() && a.aabbMin.y() <= b.aabbMax.y() &&
           b.aabbMin.y() <= a.aabbMax.y() && a.aabbMin.z() <= b.aabbMax.z() && b.aabbMin.z() <= a.aabbMax.z();
}

// Whether any point the box-box detector finds lies inside both boxes: it also reports touching
// contacts at depth 0, which do not count.
class PenetrationResult final : public btDiscreteCollisionDetectorInterface::Result {
public:
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth < 0) penetrates = true;
    }

    bool penetrates = false;
};

const btBoxShape& BoxOf(const ColliderState& state) {
    assert(state.shape.getShapeType() == BOX_SHAPE_PROXYTYPE && "overlap tests take box colliders");
    return static_cast<const btBoxShape&>(state.shape);
}

// The exact test, with the corners of the boxes sharp (not rounded by a margin). `query` is the
// trigger side (of two triggers, the one created first), so that a pair is always tested the
// same way round.
bool Penetrates(const ColliderState& query, const ColliderState& other) {
    btBoxBoxDetector detector(&BoxOf(query), &BoxOf(other));
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = query.worldPose;
    input.m_transformB = other.worldPose;
    PenetrationResult result;
    detector.getClosestPoints(input, result, nullptr);
    return result.penetrates;
}

}  // namespace

bool OverlapWorld::GroupFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const OverlapGroup& first = GroupOf(*a);
    const OverlapGroup& second = GroupOf(*b);
    return (first.triggerLayers & second.reachedLayers) != 0 || (second.triggerLayers & first.reachedLayers) != 0;
}

OverlapWorld::OverlapWorld(const LayerMatrix& layers) : _layers(layers) {
    _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
    Reserve(kGroupsRoom, kMembersRoom);
}

OverlapWorld::~OverlapWorld() {
    for (const auto& group : _groups) {
        if (group->proxy) _broadphase.destroyProxy(group->proxy, nullptr);
    }
}

OverlapGroup& OverlapWorld::GroupFor(BulletBody* body) {
    if (body && body->overlapGroup) return *body->overlapGroup;
    OverlapGroup* group = nullptr;
    if (_freeGroups.empty()) {
        group = _groups.emplace_back(std::make_unique<OverlapGroup>()).get();
    } else {
        group = _freeGroups.back();
        _freeGroups.pop_back();
    }
    group->body = body;
    group->boundsStale = false;
    if (body) body->overlapGroup = group;
    return *group;
}

void OverlapWorld::Release(OverlapGroup& group) {
    if (group.proxy) _broadphase.destroyProxy(group.proxy, nullptr);
    group.proxy = nullptr;
    if (group.body) group.body->overlapGroup = nullptr;
    group.body = nullptr;
    std::erase(_staleGroups, &group);
    _freeGroups.push_back(&group);
}

void OverlapWorld::Add(ColliderState& state) {
    OverlapGroup& group = GroupFor(state.body);
    const auto at = std::lower_bound(group.members.begin(), group.members.end(), &state,
                                     [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    group.members.insert(at, &state);
    const int layer = state.collider.Layer();
    if (state.collider.IsTrigger()) group.triggerLayers |= LayerMatrix::BitOf(layer);
    group.reachedLayers |= _layers.MaskOf(layer);
    group.membersChanged = true;
    MarkStale(group);
    state.overlapGroup = &group;
}

void OverlapWorld::Remove(ColliderState& state) {
    OverlapGroup& group = *state.overlapGroup;
    state.overlapGroup = nullptr;
    std::erase(group.members, &state);
    group.triggerLayers = group.reachedLayers = 0;
    if (group.members.empty()) {
        Release(group);
        return;
    }
    for (const ColliderState* member : group.members) {
        const int layer = member->collider.Layer();
        if (member->collider.IsTrigger()) group.triggerLayers |= LayerMatrix::BitOf(layer);
        group.reachedLayers |= _layers.MaskOf(layer);
    }
    group.membersChanged = true;
    MarkStale(group);
}

void OverlapWorld::Pose(ColliderState& state, const btTransform& worldPose) {
    state.worldPose = worldPose;
    state.shape.getAabb(worldPose, state.aabbMin, state.aabbMax);
    MarkStale(*state.overlapGroup);
}

void OverlapWorld::MarkStale(OverlapGroup& group) {
    if (group.boundsStale) return;
    group.boundsStale = true;
    _staleGroups.push_back(&group);
}

void OverlapWorld::UpdateEntry(OverlapGroup& group) {
    group.boundsStale = false;
    btVector3 min = group.members.front()->aabbMin;
    btVector3 max = group.members.front()->aabbMax;
    for (const ColliderState* member : group.members) {
        min.setMin(member->aabbMin);
        max.setMax(member->aabbMax);
    }
    if (group.membersChanged && group.proxy) {
        _broadphase.destroyProxy(group.proxy, nullptr);
        group.proxy = nullptr;
    }
    group.membersChanged = false;
    if (!group.proxy) {
        // Group and mask stay open: the filter decides from the members' layers.
        group.proxy = _broadphase.createProxy(min, max, BOX_SHAPE_PROXYTYPE, &group, -1, -1, nullptr);
    } else {
        _broadphase.setAabb(group.proxy, min, max, nullptr);
    }
}

void OverlapWorld::CollectOverlaps(PairSet& out) {
    for (OverlapGroup* group : _staleGroups) UpdateEntry(*group);
    _staleGroups.clear();
    _broadphase.calculateOverlappingPairs(nullptr);
    const btBroadphasePairArray& pairs = _broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        CollectOverlaps(GroupOf(*pairs[i].m_pProxy0), GroupOf(*pairs[i].m_pProxy1), out);
    }
}

void OverlapWorld::CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out) const {
    for (ColliderState* first : a.members) {
        const bool firstIsTrigger = first->collider.IsTrigger();
        const int firstLayer = first->collider.Layer();
        for (ColliderState* second : b.members) {
            const bool secondIsTrigger = second->collider.IsTrigger();
            if (!firstIsTrigger && !secondIsTrigger) continue;
            if (!_layers.Collide(firstLayer, second->collider.Layer()) || !BoundsOverlap(*first, *second)) continue;
            const bool firstQueries = firstIsTrigger && (!secondIsTrigger || first->id < second->id);
            const bool overlap = firstQueries ? Penetrates(*first, *second) : Penetrates(*second, *first);
            if (overlap) out.Add(ColliderPair::Of(*first, *second));
        }
    }
}

void OverlapWorld::Reserve(std::size_t groups, std::size_t membersPerGroup) {
    _groups.reserve(groups);
    _freeGroups.reserve(groups);
    _staleGroups.reserve(groups);
    while (_groups.size() < groups) {
        OverlapGroup& group = *_groups.emplace_back(std::make_unique<OverlapGroup>());
        group.members.reserve(membersPerGroup);
        _freeGroups.push_back(&group);
    }
}

}  // namespace engine
