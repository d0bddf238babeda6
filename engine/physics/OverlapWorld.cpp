#include "engine/physics/OverlapWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/BoxOverlap.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {

bool BoundsOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

const btBoxShape& BoxOf(const ColliderState& state) {
    assert(state.shape.getShapeType() == BOX_SHAPE_PROXYTYPE && "overlap tests take box colliders");
    return static_cast<const btBoxShape&>(state.shape);
}

bool Penetrates(const ColliderState& a, const ColliderState& b) {
    return BoxesOverlap(BoxOf(a).getHalfExtentsWithMargin(), a.worldPose, BoxOf(b).getHalfExtentsWithMargin(),
                        b.worldPose);
}

// The axis along which the groups' bounds spread the most.
template <class Entries>
int WidestAxis(const Entries& entries) {
    btVector3 low = entries.front().min;
    btVector3 high = entries.front().max;
    for (const auto& entry : entries) {
        low.setMin(entry.min);
        high.setMax(entry.max);
    }
    return (high - low).maxAxis();
}

}  // namespace

OverlapWorld::OverlapWorld(const LayerMatrix& layers) : _layers(layers) {}

OverlapWorld::~OverlapWorld() = default;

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
    group->sweepIndex = _sweep.size();
    _sweep.push_back({btVector3(0, 0, 0), btVector3(0, 0, 0), group});
    if (body) body->overlapGroup = group;
    return *group;
}

void OverlapWorld::Release(OverlapGroup& group) {
    // Later entries move up one place each: their order along the axis stays.
    _sweep.erase(_sweep.begin() + static_cast<std::ptrdiff_t>(group.sweepIndex));
    for (std::size_t i = group.sweepIndex; i < _sweep.size(); ++i) _sweep[i].group->sweepIndex = i;
    if (group.body) group.body->overlapGroup = nullptr;
    group.body = nullptr;
    std::erase(_staleGroups, &group);
    _freeGroups.push_back(&group);
}

void OverlapWorld::Add(ColliderState& state) {
    const int layer = state.collider.Layer();
    state.trigger = state.collider.IsTrigger();
    state.layerBit = LayerMatrix::BitOf(layer);
    state.meetsLayers = _layers.MaskOf(layer);
    OverlapGroup& group = GroupFor(state.body);
    const auto at = std::lower_bound(group.members.begin(), group.members.end(), &state,
                                     [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    group.members.insert(at, &state);
    RefreshLayers(group);
    MarkStale(group);
    state.overlapGroup = &group;
}

void OverlapWorld::Remove(ColliderState& state) {
    OverlapGroup& group = *state.overlapGroup;
    state.overlapGroup = nullptr;
    std::erase(group.members, &state);
    if (group.members.empty()) {
        Release(group);
        return;
    }
    RefreshLayers(group);
    MarkStale(group);
}

void OverlapWorld::RefreshLayers(OverlapGroup& group) {
    SweepEntry& entry = _sweep[group.sweepIndex];
    entry.triggerLayers = entry.reachedLayers = 0;
    for (const ColliderState* member : group.members) {
        if (member->trigger) entry.triggerLayers |= member->layerBit;
        entry.reachedLayers |= member->meetsLayers;
    }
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

void OverlapWorld::RefreshBounds(OverlapGroup& group) {
    group.boundsStale = false;
    SweepEntry& entry = _sweep[group.sweepIndex];
    entry.min = group.members.front()->aabbMin;
    entry.max = group.members.front()->aabbMax;
    for (const ColliderState* member : group.members) {
        entry.min.setMin(member->aabbMin);
        entry.max.setMax(member->aabbMax);
    }
}

void OverlapWorld::Swap(std::size_t a, std::size_t b) {
    std::swap(_sweep[a], _sweep[b]);
    _sweep[a].group->sweepIndex = a;
    _sweep[b].group->sweepIndex = b;
}

void OverlapWorld::SortSweep() {
    if (_sweep.empty()) return;
    const int axis = WidestAxis(_sweep);
    const auto before = [axis](const SweepEntry& a, const SweepEntry& b) { return a.min[axis] < b.min[axis]; };
    if (axis == _axis) {
        // Nearly sorted after a frame's motion; many new groups at the end are not, so give up early.
        std::size_t swapsLeft = 8 * _sweep.size();
        for (std::size_t i = 1; i < _sweep.size() && swapsLeft > 0; ++i) {
            for (std::size_t j = i; j > 0 && swapsLeft > 0 && before(_sweep[j], _sweep[j - 1]); --j, --swapsLeft) {
                Swap(j, j - 1);
            }
        }
        if (swapsLeft > 0) return;
    }
    _axis = axis;
    std::sort(_sweep.begin(), _sweep.end(), before);
    for (std::size_t i = 0; i < _sweep.size(); ++i) _sweep[i].group->sweepIndex = i;
}

void OverlapWorld::CollectOverlaps(PairSet& out) {
    for (OverlapGroup* group : _staleGroups) RefreshBounds(*group);
    _staleGroups.clear();
    SortSweep();
    const int axis = _axis;
    for (std::size_t i = 0; i < _sweep.size(); ++i) {
        const SweepEntry& a = _sweep[i];
        const btScalar reach = a.max[axis];
        for (std::size_t j = i + 1; j < _sweep.size() && _sweep[j].min[axis] <= reach; ++j) {
            const SweepEntry& b = _sweep[j];
            const bool meet = (a.triggerLayers & b.reachedLayers) != 0 || (b.triggerLayers & a.reachedLayers) != 0;
            if (meet && BoundsOverlap(a.min, a.max, b.min, b.max)) CollectOverlaps(*a.group, *b.group, out);
        }
    }
}

void OverlapWorld::CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out) const {
    for (ColliderState* first : a.members) {
        for (ColliderState* second : b.members) {
            if (!first->trigger && !second->trigger) continue;
            if ((first->meetsLayers & second->layerBit) == 0) continue;
            if (!BoundsOverlap(first->aabbMin, first->aabbMax, second->aabbMin, second->aabbMax)) continue;
            // Always the same way round, whichever group the sweep meets first.
            const bool overlap = first->id < second->id ? Penetrates(*first, *second) : Penetrates(*second, *first);
            if (overlap) out.Add(ColliderPair::Of(*first, *second));
        }
    }
}

}  // namespace engine
