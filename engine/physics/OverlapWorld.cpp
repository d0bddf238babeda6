#include "engine/physics/OverlapWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/BoxOverlap.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletMath.h"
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
/// Transforms between a collider and its body's object (a traffic car's volumes sit two below).
constexpr std::size_t kChainRoom = 2;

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

btVector3 HalfExtentsWithMargin(const OverlapMember& member) {
    return member.boxHalfExtents + btVector3(member.boxMargin, member.boxMargin, member.boxMargin);
}

bool Penetrates(const OverlapMember& a, const OverlapMember& b) {
    return BoxesOverlap(HalfExtentsWithMargin(a), a.worldPose, HalfExtentsWithMargin(b), b.worldPose);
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
    OverlapGroup& group = *entry.group;
    group.chain.clear();
    for (OverlapMember& member : group.members) {
        FitPoseSource(group, member, frame);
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

void OverlapWorld::FitPoseSource(OverlapGroup& group, OverlapMember& member, const Transform& frame) {
    const ColliderState& state = *member.state;
    member.center = state.center;
    member.boxHalfExtents = BoxOf(state).getHalfExtentsWithoutMargin();
    member.boxMargin = BoxOf(state).getMargin();
    member.posedSweep = 0;
    member.chainStart = static_cast<std::uint16_t>(group.chain.size());
    const Transform* at = &state.transform;
    for (; at && at != &frame; at = at->Parent()) group.chain.push_back(at->Local());
    assert(at && "a collider's frame must be its own transform or an ancestor's");
    member.chainLength = static_cast<std::uint16_t>(group.chain.size() - member.chainStart);
    std::reverse(group.chain.begin() + member.chainStart, group.chain.end());
}

void OverlapWorld::Pose(const OverlapGroup& group, OverlapMember& member) const {
    if (member.posedSweep == _sweeps) return;
    member.posedSweep = _sweeps;
    Transform::WorldPose pose = group.framePose;
    const auto first = group.chain.begin() + member.chainStart;
    for (auto link = first; link != first + member.chainLength; ++link) pose = Transform::ChildPose(pose, *link);
    member.worldPose = ToBullet(pose.Place(member.center), pose.rotation);
    // As the box shape bounds itself.
    btTransformAabb(member.boxHalfExtents, member.boxMargin, member.worldPose, member.aabbMin, member.aabbMax);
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
    group.framePose = entry.frame->World();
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

void OverlapWorld::CollectOverlaps(OverlapGroup& a, OverlapGroup& b, PairSet& out) const {
    for (OverlapMember& first : a.members) {
        for (OverlapMember& second : b.members) {
            if (!first.trigger && !second.trigger) continue;
            if ((first.meetsLayers & second.layerBit) == 0) continue;
            if (!BoundsOverlap(first.min, first.max, second.min, second.max)) continue;
            // Only now are the two posed where their transforms are, for the exact answer.
            Pose(a, first);
            Pose(b, second);
            if (!BoundsOverlap(first.aabbMin, first.aabbMax, second.aabbMin, second.aabbMax)) continue;
            // Always the same way round, whichever group the sweep meets first.
            ColliderState& one = *first.state;
            ColliderState& other = *second.state;
            const bool overlap = one.id < other.id ? Penetrates(first, second) : Penetrates(second, first);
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
        group.chain.reserve(membersPerGroup * kChainRoom);
        _freeGroups.push_back(&group);
    }
}

}  // namespace engine
