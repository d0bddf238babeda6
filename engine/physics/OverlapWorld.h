#pragma once
// Where trigger overlaps are found, from the colliders' poses after the simulation step, exactly
// (not from the solver's lingering contact points). Internal to the physics module.
//
// The broadphase holds one entry per group: the colliders of one rigid body form a group (they
// never meet each other), and each collider without a body is a group of its own. A group's
// entry spans its members and meets another group's only when a trigger of one can meet a
// collider of the other by their layers. For each pair of groups whose entries overlap, the
// members' bounding boxes are compared first; only pairs whose boxes overlap get the exact test.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class BulletBody;
class LayerMatrix;
class PairSet;
struct ColliderState;

struct OverlapGroup {
    std::vector<ColliderState*> members;
    BulletBody* body = nullptr;             // the members' body, or none for a lone collider
    btBroadphaseProxy* proxy = nullptr;
    std::uint32_t triggerLayers = 0;        // layer bits of the triggers
    std::uint32_t reachedLayers = 0;        // layers any member meets
    bool boundsStale = false;               // listed in the stale groups
    bool membersChanged = false;            // the entry is made afresh, so its pairs are filtered again
};

class OverlapWorld {
public:
    explicit OverlapWorld(const LayerMatrix& layers);
    OverlapWorld(const OverlapWorld&) = delete;
    OverlapWorld& operator=(const OverlapWorld&) = delete;
    ~OverlapWorld();

    /// Joins the group of the collider's body (state.body), or a group of its own.
    void Add(ColliderState& state);
    void Remove(ColliderState& state);
    /// Where the collider is now; its bounding box follows.
    void Pose(ColliderState& state, const btTransform& worldPose);
    /// Adds every pair that reports now: a trigger and a collider overlapping it whose layers meet,
    /// not parts of one body.
    void CollectOverlaps(PairSet& out);

private:
    /// Builds free groups ahead, with room for their members, and room in the working lists, so
    /// that bodies coming and going during a drive allocate nothing.
    void Reserve(std::size_t groups, std::size_t membersPerGroup);

    class GroupFilter final : public btOverlapFilterCallback {
    public:
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    OverlapGroup& GroupFor(BulletBody* body);
    void Release(OverlapGroup& group);
    void MarkStale(OverlapGroup& group);
    void UpdateEntry(OverlapGroup& group);
    void CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out) const;

    const LayerMatrix& _layers;
    GroupFilter _filter;
    btDbvtBroadphase _broadphase;
    std::vector<std::unique_ptr<OverlapGroup>> _groups;  // in use and free
    std::vector<OverlapGroup*> _freeGroups;
    std::vector<OverlapGroup*> _staleGroups;
};

}  // namespace engine
