#include "engine/physics/OverlapWorld.h"

#include <algorithm>
#include <bit>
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

/// Groups built ahead however few bodies the scene makes (besides one for each body it makes,
/// see KeepRoomForBodies), and colliders of a body (a traffic car has eight).
constexpr std::size_t kGroupsRoom = 128;
constexpr std::size_t kMembersRoom = 8;
/// Transforms shared between a body's object and its colliders' (a traffic car's volumes have one).
constexpr std::size_t kLinksRoom = 2;

/// Bounds placed about a frame's pose and the members' boxes posed from their own transforms differ
/// by rounding, so the placed bounds are widened by this share of their distance from the origin
/// (about 80 float steps), and at least by kLeastRoom, to be sure to hold the posed boxes.
constexpr btScalar kRoundingRoom = 1e-5f;
constexpr btScalar kLeastRoom = 1e-4f;

/// For bounds kept as Bullet's vectors or as our own, in any mix.
template <class A, class B>
bool BoundsOverlap(const A& minA, const A& maxA, const B& minB, const B& maxB) {
    return minA[0] <= maxB[0] && minB[0] <= maxA[0] && minA[1] <= maxB[1] && minB[1] <= maxA[1] &&
           minA[2] <= maxB[2] && minB[2] <= maxA[2];
}

Vector3 ToVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBtVector(const Vector3& v) { return {v.x, v.y, v.z}; }

const btBoxShape& BoxOf(const ColliderState& state) {
    assert(state.shape.getShapeType() == BOX_SHAPE_PROXYTYPE && "overlap tests take box colliders");
    return static_cast<const btBoxShape&>(state.shape);
}

bool Penetrates(const OverlapPose& a, const OverlapPose& b) {
    return BoxesOverlap(a.halfExtents, a.worldPose, b.halfExtents, b.worldPose);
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

/// How many groups ahead of the sweep their members are fetched, and how many members at most.
constexpr std::size_t kFetchAhead = 4;
constexpr std::size_t kFetchedMembers = 8;
constexpr std::size_t kCacheLine = 64;

template <class Entry>
void FetchMembers(const Entry& entry) {
    __builtin_prefetch(entry.group);
    const auto* bytes = reinterpret_cast<const char*>(entry.members);
    const std::size_t size = std::min<std::size_t>(entry.memberCount, kFetchedMembers) * sizeof(OverlapMember);
    for (std::size_t offset = 0; offset < size; offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

/// Member pairs gathered before their exact tests, at most.
constexpr std::size_t kPairsAtOnce = 16;

void FetchPose(const OverlapPose& pose) {
    const auto* bytes = reinterpret_cast<const char*>(&pose);
    for (std::size_t offset = 0; offset < sizeof(OverlapPose); offset += kCacheLine) __builtin_prefetch(bytes + offset);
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

OverlapWorld::OverlapWorld(const LayerMatrix& layers) : _layers(layers) { Reserve(kGroupsRoom); }

void OverlapWorld::KeepRoomForBodies(std::size_t bodies) { Reserve(std::max(kGroupsRoom, bodies + _loneGroups)); }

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
    if (!body) ++_loneGroups;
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
    if (group.body) {
        group.body->overlapGroup = nullptr;
    } else {
        --_loneGroups;
    }
    group.body = nullptr;
    _freeGroups.push_back(&group);
}

void OverlapWorld::Add(ColliderState& state) {
    const int layer = state.collider.Layer();
    OverlapMember member;
    member.state = &state;
    member.trigger = state.collider.IsTrigger();
    member.meetsLayers = _layers.MaskOf(layer);
    member.layer = static_cast<std::uint8_t>(layer);
    OverlapGroup& group = GroupFor(state.body, state.transform);
    const auto at = std::lower_bound(group.members.begin(), group.members.end(), member,
                                     [](const OverlapMember& a, const OverlapMember& b) {
                                         return a.layer != b.layer ? a.layer < b.layer : a.state->id < b.state->id;
                                     });
    const auto index = at - group.members.begin();
    group.members.insert(at, member);
    group.poses.insert(group.poses.begin() + index, OverlapPose{})->id = state.id;
    RefreshLayers(group);
    MarkReshaped(group);
    state.overlapGroup = &group;
}

void OverlapWorld::Remove(ColliderState& state) {
    OverlapGroup& group = *state.overlapGroup;
    state.overlapGroup = nullptr;
    const auto at = std::find_if(group.members.begin(), group.members.end(),
                                 [&state](const OverlapMember& member) { return member.state == &state; });
    assert(at != group.members.end() && "a collider leaves the group it joined");
    group.poses.erase(group.poses.begin() + (at - group.members.begin()));
    group.members.erase(at);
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
    entry.triggerLayers = entry.memberLayers = entry.reachedLayers = 0;
    for (const OverlapMember& member : group.members) {
        const std::uint32_t bit = LayerMatrix::BitOf(member.layer);
        if (member.trigger) entry.triggerLayers |= bit;
        entry.memberLayers |= bit;
        entry.reachedLayers |= member.meetsLayers;
    }
    entry.members = group.members.data();
    entry.memberCount = static_cast<std::uint32_t>(group.members.size());
    std::size_t member = 0;
    for (std::size_t layer = 0; layer <= LayerMatrix::LayerCount; ++layer) {
        while (member < group.members.size() && group.members[member].layer < layer) ++member;
        group.layerStart[layer] = static_cast<std::uint16_t>(member);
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
    group.links.clear();
    for (std::size_t i = 0; i < group.members.size(); ++i) {
        OverlapMember& member = group.members[i];
        FitPoseSource(group, member, group.poses[i], frame);
        ColliderState& state = *member.state;
        PoseForOverlaps(state);
        btVector3 memberLow;
        btVector3 memberHigh;
        state.shape.getAabb(toFrame * state.worldPose, memberLow, memberHigh);
        member.frameCenter = ToVector((memberLow + memberHigh) * btScalar(0.5));
        member.frameHalfExtents = ToVector((memberHigh - memberLow) * btScalar(0.5));
        low.setMin(memberLow);
        high.setMax(memberHigh);
    }
    entry.frameCenter = (low + high) * btScalar(0.5);
    entry.frameHalfExtents = (high - low) * btScalar(0.5);
}

void OverlapWorld::FitPoseSource(OverlapGroup& group, const OverlapMember& member, OverlapPose& pose,
                                 const Transform& frame) {
    const ColliderState& state = *member.state;
    const btBoxShape& box = BoxOf(state);
    pose.center = state.center;
    // As the box shape adds its margin when it bounds itself.
    pose.halfExtents = box.getHalfExtentsWithoutMargin() + btVector3(box.getMargin(), box.getMargin(), box.getMargin());
    pose.posedSweep = 0;
    if (&state.transform == &frame) {
        pose.link = OverlapPose::kOnFrame;
        return;
    }
    pose.local = state.transform.Local();
    pose.link = LinkFor(group, state.transform.Parent(), frame);
}

std::int16_t OverlapWorld::LinkFor(OverlapGroup& group, const Transform* transform, const Transform& frame) {
    if (transform == &frame) return OverlapPose::kNoLink;
    assert(transform && "a collider's frame must be its own transform or an ancestor's");
    for (std::size_t i = 0; i < group.links.size(); ++i) {
        if (group.links[i].transform == transform) return static_cast<std::int16_t>(i);
    }
    const std::int16_t parent = LinkFor(group, transform->Parent(), frame);
    group.links.push_back(OverlapLink{transform->Local(), transform, parent, 0, {}});
    return static_cast<std::int16_t>(group.links.size() - 1);
}

const Transform::WorldPose& OverlapWorld::LinkPose(OverlapGroup& group, std::int16_t index,
                                                   const Transform::WorldPose& frame) const {
    OverlapLink& link = group.links[static_cast<std::size_t>(index)];
    if (link.composedSweep != _sweeps) {
        const Transform::WorldPose& parent =
            link.parent == OverlapPose::kNoLink ? frame : LinkPose(group, link.parent, frame);
        link.pose = Transform::ChildPose(parent, link.local);
        link.composedSweep = _sweeps;
    }
    return link.pose;
}

OverlapPose& OverlapWorld::Pose(const SweepEntry& entry, std::size_t member) const {
    OverlapGroup& group = *entry.group;
    OverlapPose& pose = group.poses[member];
    if (pose.posedSweep == _sweeps) return pose;
    pose.posedSweep = _sweeps;
    // Down the copied chain, the nearest to the frame first, as the transforms' cache composes it.
    const Transform::WorldPose& frame = entry.frameWorld;
    Transform::WorldPose world = frame;
    if (pose.link != OverlapPose::kOnFrame) {
        world = Transform::ChildPose(pose.link == OverlapPose::kNoLink ? frame : LinkPose(group, pose.link, frame),
                                     pose.local);
    }
    pose.worldPose = ToBullet(world.Place(pose.center), world.rotation);
    // As the box shape bounds itself.
    btTransformAabb(pose.halfExtents, btScalar(0), pose.worldPose, pose.aabbMin, pose.aabbMax);
    return pose;
}

void OverlapWorld::PlaceBounds() {
    for (SweepEntry& entry : _sweep) {
        const std::uint32_t changes = entry.frame->WorldChanges();
        if (entry.placed && changes == entry.frameChanges) continue;
        entry.placed = true;
        entry.frameChanges = changes;
        entry.frameWorld = entry.frame->World();
        entry.framePose = ToBullet(entry.frameWorld.position, entry.frameWorld.rotation);
        const btVector3 reach = entry.framePose.getOrigin().absolute() + entry.frameCenter.absolute() +
                                entry.frameHalfExtents.absolute();
        // The members lie within the group's bounds, so this room holds for them too.
        entry.room = kRoundingRoom * reach[reach.maxAxis()] + kLeastRoom;
        PlaceBox(entry.framePose, entry.framePose.getBasis().absolute(), entry.frameCenter, entry.frameHalfExtents,
                 entry.room, entry.min, entry.max);
    }
}

void OverlapWorld::PlaceMembers(SweepEntry& entry) {
    if (entry.placedSweep == _sweeps) return;
    entry.placedSweep = _sweeps;
    const btMatrix3x3 turn = entry.framePose.getBasis().absolute();
    for (OverlapMember& member : entry.group->members) {
        btVector3 min;
        btVector3 max;
        PlaceBox(entry.framePose, turn, ToBtVector(member.frameCenter), ToBtVector(member.frameHalfExtents), entry.room,
                 min, max);
        member.min = ToVector(min);
        member.max = ToVector(max);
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
        // The members of groups a little further along are fetched while these are compared:
        // each group's lie in memory of their own.
        if (i + kFetchAhead < _sweep.size()) FetchMembers(_sweep[i + kFetchAhead]);
        SweepEntry& a = _sweep[i];
        const btScalar reach = a.max[axis];
        for (std::size_t j = i + 1; j < _sweep.size() && _sweep[j].min[axis] <= reach; ++j) {
            SweepEntry& b = _sweep[j];
            const bool meet = (a.triggerLayers & b.reachedLayers) != 0 || (b.triggerLayers & a.reachedLayers) != 0;
            if (!meet || !BoundsOverlap(a.min, a.max, b.min, b.max)) continue;
            PlaceMembers(a);
            PlaceMembers(b);
            CollectOverlaps(a, b, out);
        }
    }
}

void OverlapWorld::CollectOverlaps(const SweepEntry& a, const SweepEntry& b, PairSet& out) const {
    const OverlapGroup& groupA = *a.group;
    const OverlapGroup& groupB = *b.group;
    // The pairs whose placed bounds overlap are gathered first and their pose sources fetched, so
    // that the fetches overlap one another instead of each waiting in turn.
    std::array<MemberPair, kPairsAtOnce> candidates;
    std::size_t count = 0;
    for (std::size_t i = 0; i < groupA.members.size(); ++i) {
        const OverlapMember& first = groupA.members[i];
        // What of the other group it can report with: as a trigger, any member it meets; otherwise
        // only the triggers among them. A member clear of the other group's bounds meets none.
        if ((first.meetsLayers & (first.trigger ? b.memberLayers : b.triggerLayers)) == 0) continue;
        if (!BoundsOverlap(first.min, first.max, b.min, b.max)) continue;
        // The other group's members lie by layer: only the runs of the layers this one meets.
        for (std::uint32_t layers = first.meetsLayers & b.memberLayers; layers != 0; layers &= layers - 1) {
            const auto layer = static_cast<std::size_t>(std::countr_zero(layers));
            for (std::size_t j = groupB.layerStart[layer]; j < groupB.layerStart[layer + 1]; ++j) {
                const OverlapMember& second = groupB.members[j];
                if (!first.trigger && !second.trigger) continue;
                if (!BoundsOverlap(first.min, first.max, second.min, second.max)) continue;
                FetchPose(groupA.poses[i]);
                FetchPose(groupB.poses[j]);
                candidates[count++] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)};
                if (count == candidates.size()) {
                    TestCandidates(a, b, candidates.data(), count, out);
                    count = 0;
                }
            }
        }
    }
    TestCandidates(a, b, candidates.data(), count, out);
}

void OverlapWorld::TestCandidates(const SweepEntry& a, const SweepEntry& b, const MemberPair* pairs,
                                  std::size_t count, PairSet& out) const {
    for (const MemberPair* pair = pairs; pair != pairs + count; ++pair) {
        // Only now are the two posed where their transforms are, for the exact answer.
        const OverlapPose& firstPose = Pose(a, pair->first);
        const OverlapPose& secondPose = Pose(b, pair->second);
        if (!BoundsOverlap(firstPose.aabbMin, firstPose.aabbMax, secondPose.aabbMin, secondPose.aabbMax)) continue;
        // Always the same way round, whichever group the sweep meets first.
        const bool firstIsOlder = firstPose.id < secondPose.id;
        const bool overlap = firstIsOlder ? Penetrates(firstPose, secondPose) : Penetrates(secondPose, firstPose);
        if (!overlap) continue;
        ColliderState* first = a.group->members[pair->first].state;
        ColliderState* second = b.group->members[pair->second].state;
        out.Add(firstIsOlder ? ColliderPair{first, second} : ColliderPair{second, first});
    }
}

void OverlapWorld::Reserve(std::size_t groups) {
    if (groups <= _groups.size()) return;
    if (groups > _groups.capacity()) {
        // Geometrically, as the lists would grow, when bodies are made one by one.
        const std::size_t room = std::max(groups, _groups.capacity() + _groups.capacity() / 2);
        _groups.reserve(room);
        _freeGroups.reserve(room);
        _sweep.reserve(room);
    }
    while (_groups.size() < groups) {
        OverlapGroup& group = *_groups.emplace_back(std::make_unique<OverlapGroup>());
        group.members.reserve(kMembersRoom);
        group.poses.reserve(kMembersRoom);
        group.links.reserve(kLinksRoom);
        _freeGroups.push_back(&group);
    }
}

}  // namespace engine
