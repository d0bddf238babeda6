#include "engine/physics/OverlapWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/BoxOverlap.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPose.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {

/// Bodies and lone colliders in the overlap world at once, and colliders of a body (a traffic
/// car has eight), that a drive of the shipped levels stays within.
constexpr std::size_t kGroupsRoom = 128;
constexpr std::size_t kMembersRoom = 8;

/// Bounds placed about a frame's pose and the members' boxes posed from their own transforms differ
/// by rounding, so the placed bounds are widened by this share of their distance from the origin
/// (about 80 float steps), and at least by kLeastRoom, to be sure to hold the posed boxes.
constexpr btScalar kRoundingRoom = 1e-5f;
constexpr btScalar kLeastRoom = 1e-4f;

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

/// Places a box given in a frame's axes (centre about its origin, half extents) in the world about
/// the frame's pose (`turn` is its basis with every element made positive), widened by `room`.
void PlaceBox(const btTransform& framePose, const btMatrix3x3& turn, const btVector3& center,
              const btVector3& halfExtents, btScalar room, btVector3& min, btVector3& max) {
    const btVector3 worldCenter = framePose(center);
    const btVector3 extent = btVector3(turn[0].dot(halfExtents), turn[1].dot(halfExtents), turn[2].dot(halfExtents)) +
                             btVector3(room, room, room);
    min = worldCenter - extent;
    max = worldCenter + extent;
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

OverlapWorld::OverlapWorld(const LayerMatrix& layers) : _layers(layers) { Reserve(kGroupsRoom, kMembersRoom); }

OverlapWorld::~OverlapWorld() = default;

OverlapGroup& OverlapWorld::GroupFor(BulletBody* body, const Transform& loneFrame) {
    if (body && body->overlapGroup) return *body->overlapGroup;
    OverlapGroup* group = nullptr;
    if (_freeGroups.empty()) {
        group = _groups.emplace_back(std::make_unique<OverlapGroup>()).get();
    } else {
        group = _freeGroups.back();
        _freeGroups.pop_back();
    }
    group->body = body;
    group->sweepIndex = _sweep.size();
    SweepEntry& entry = _sweep.emplace_back();
    entry.group = group;
    entry.frame = body ? &body->ObjectTransform() : &loneFrame;
    if (body) body->overlapGroup = group;
    return *group;
}

void OverlapWorld::Release(OverlapGroup& group) {
    // Later entries move up one place each: their order along the axis stays.
    _sweep.erase(_sweep.begin() + static_cast<std::ptrdiff_t>(group.sweepIndex));
    for (std::size_t i = group.sweepIndex; i < _sweep.size(); ++i) _sweep[i].group->sweepIndex = i;
    if (group.body) group.body->overlapGroup = nullptr;
    group.body = nullptr;
    _freeGroups.push_back(&group);
}

void OverlapWorld::Add(ColliderState& state) {
    const int layer = state.collider.Layer();
    OverlapMember member;
    member.state = &state;
    member.trigger = state.collider.IsTrigger();
    member.layerBit = LayerMatrix::BitOf(layer);
    member.meetsLayers = _layers.MaskOf(layer);
    OverlapGroup& group = GroupFor(state.body, state.transform);
    const auto at = std::lower_bound(group.members.begin(), group.members.end(), state.id,
                                     [](const OverlapMember& a, std::uint64_t id) { return a.state->id < id; });
    group.members.insert(at, member);
    RefreshLayers(group);
    MarkReshaped(group);
    state.overlapGroup = &group;
}

void OverlapWorld::Remove(ColliderState& state) {
    OverlapGroup& group = *state.overlapGroup;
    state.overlapGroup = nullptr;
    std::erase_if(group.members, [&state](const OverlapMember& member) { return member.state == &state; });
    if (group.members.empty()) {
        Release(group);
        return;
    }
    RefreshLayers(group);
    MarkReshaped(group);
}

void OverlapWorld::MemberReshaped(ColliderState& state) { MarkReshaped(*state.overlapGroup); }

void OverlapWorld::MarkReshaped(OverlapGroup& group) { _sweep[group.sweepIndex].reshaped = true; }

void OverlapWorld::RefreshLayers(OverlapGroup& group) {
    SweepEntry& entry = _sweep[group.sweepIndex];
    entry.triggerLayers = entry.reachedLayers = 0;
    for (const OverlapMember& member : group.members) {
        if (member.trigger) entry.triggerLayers |= member.layerBit;
        entry.reachedLayers |= member.meetsLayers;
    }
}

void OverlapWorld::FindReshaped(std::vector<OverlapGroup*>& out) {
    out.clear();
    for (const SweepEntry& entry : _sweep) {
        const Transform& frame = *entry.frame;
        if (entry.reshaped || frame.ChangesBelow() != entry.changesBelow || frame.LossyScale() != entry.frameScale) {
            out.push_back(entry.group);
        }
    }
}

void OverlapWorld::FitIntoFrames(const std::vector<OverlapGroup*>& groups) {
    for (OverlapGroup* group : groups) FitIntoFrame(_sweep[group->sweepIndex]);
}

void OverlapWorld::FitIntoFrame(SweepEntry& entry) {
    const Transform& frame = *entry.frame;
    entry.frameScale = frame.LossyScale();
    entry.changesBelow = frame.ChangesBelow();
    entry.reshaped = false;
    entry.placed = false;
    // Where the members are relative to the frame's pose: a move of the frame carries them along.
    const btTransform toFrame = ObjectWorldPose(frame).inverse();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (OverlapMember& member : entry.group->members) {
        ColliderState& state = *member.state;
        PoseForOverlaps(state);
        btVector3 memberLow;
        btVector3 memberHigh;
        state.shape.getAabb(toFrame * state.worldPose, memberLow, memberHigh);
        member.frameCenter = (memberLow + memberHigh) * btScalar(0.5);
        member.frameHalfExtents = (memberHigh - memberLow) * btScalar(0.5);
        low.setMin(memberLow);
        high.setMax(memberHigh);
    }
    entry.frameCenter = (low + high) * btScalar(0.5);
    entry.frameHalfExtents = (high - low) * btScalar(0.5);
}

void OverlapWorld::PlaceBounds() {
    for (SweepEntry& entry : _sweep) {
        const std::uint32_t changes = entry.frame->WorldChanges();
        if (entry.placed && changes == entry.frameChanges) continue;
        entry.placed = true;
        entry.frameChanges = changes;
        entry.framePose = ObjectWorldPose(*entry.frame);
        const btVector3 reach = entry.framePose.getOrigin().absolute() + entry.frameCenter.absolute() +
                                entry.frameHalfExtents.absolute();
        // The members lie within the group's bounds, so this room holds for them too.
        entry.room = kRoundingRoom * reach[reach.maxAxis()] + kLeastRoom;
        PlaceBox(entry.framePose, entry.framePose.getBasis().absolute(), entry.frameCenter, entry.frameHalfExtents,
                 entry.room, entry.min, entry.max);
    }
}

void OverlapWorld::PlaceMembers(const SweepEntry& entry) {
    OverlapGroup& group = *entry.group;
    if (group.placedSweep == _sweeps) return;
    group.placedSweep = _sweeps;
    const btMatrix3x3 turn = entry.framePose.getBasis().absolute();
    for (OverlapMember& member : group.members) {
        PlaceBox(entry.framePose, turn, member.frameCenter, member.frameHalfExtents, entry.room, member.min,
                 member.max);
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
    ++_sweeps;
    PlaceBounds();
    SortSweep();
    const int axis = _axis;
    for (std::size_t i = 0; i < _sweep.size(); ++i) {
        const SweepEntry& a = _sweep[i];
        const btScalar reach = a.max[axis];
        for (std::size_t j = i + 1; j < _sweep.size() && _sweep[j].min[axis] <= reach; ++j) {
            const SweepEntry& b = _sweep[j];
            const bool meet = (a.triggerLayers & b.reachedLayers) != 0 || (b.triggerLayers & a.reachedLayers) != 0;
            if (!meet || !BoundsOverlap(a.min, a.max, b.min, b.max)) continue;
            PlaceMembers(a);
            PlaceMembers(b);
            CollectOverlaps(*a.group, *b.group, out);
        }
    }
}

void OverlapWorld::CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out) {
    for (const OverlapMember& first : a.members) {
        for (const OverlapMember& second : b.members) {
            if (!first.trigger && !second.trigger) continue;
            if ((first.meetsLayers & second.layerBit) == 0) continue;
            if (!BoundsOverlap(first.min, first.max, second.min, second.max)) continue;
            // Only now are the two posed where their transforms are, for the exact answer.
            ColliderState& one = *first.state;
            ColliderState& other = *second.state;
            PoseForOverlaps(one);
            PoseForOverlaps(other);
            if (!BoundsOverlap(one.aabbMin, one.aabbMax, other.aabbMin, other.aabbMax)) continue;
            // Always the same way round, whichever group the sweep meets first.
            const bool overlap = one.id < other.id ? Penetrates(one, other) : Penetrates(other, one);
            if (overlap) out.Add(ColliderPair::Of(one, other));
        }
    }
}

void OverlapWorld::Reserve(std::size_t groups, std::size_t membersPerGroup) {
    _groups.reserve(groups);
    _freeGroups.reserve(groups);
    _sweep.reserve(groups);
    while (_groups.size() < groups) {
        OverlapGroup& group = *_groups.emplace_back(std::make_unique<OverlapGroup>());
        group.members.reserve(membersPerGroup);
        _freeGroups.push_back(&group);
    }
}

}  // namespace engine
