#pragma once
// Where trigger overlaps are found, from the colliders' poses after the simulation step, exactly
// (not from the solver's lingering contact points). Internal to the physics module.
//
// The colliders of one rigid body form a group (they never meet each other), and each collider
// without a body is a group of its own. A group's bounds span its members. Groups are kept sorted
// along one world axis, the one along which they spread the most (the road, in the game), and
// swept: two groups are compared only where their bounds overlap on that axis, and meet only when
// a trigger of one can meet a collider of the other by their layers. For such a pair, the
// members' bounding boxes are compared first; only pairs whose boxes overlap get the exact test.
// Objects move a little from frame to frame, so the order is kept with an insertion sort.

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
    BulletBody* body = nullptr;       // the members' body, or none for a lone collider
    std::size_t sweepIndex = 0;       // its entry in the sweep
    bool boundsStale = false;         // listed in the stale groups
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
    /// A group as the sweep sees it, kept together so that the sweep runs through one array.
    struct SweepEntry {
        btVector3 min;
        btVector3 max;
        OverlapGroup* group = nullptr;
        std::uint32_t triggerLayers = 0;  // layer bits of the triggers
        std::uint32_t reachedLayers = 0;  // layers any member meets
    };

    OverlapGroup& GroupFor(BulletBody* body);
    void Release(OverlapGroup& group);
    void MarkStale(OverlapGroup& group);
    void RefreshLayers(OverlapGroup& group);
    void RefreshBounds(OverlapGroup& group);
    /// Picks the axis of widest spread and restores the order along it.
    void SortSweep();
    void Swap(std::size_t a, std::size_t b);
    void CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out) const;

    const LayerMatrix& _layers;
    std::vector<std::unique_ptr<OverlapGroup>> _groups;  // in use and free
    std::vector<OverlapGroup*> _freeGroups;
    std::vector<OverlapGroup*> _staleGroups;
    std::vector<SweepEntry> _sweep;  // the groups in use, by their lower bound along _axis
    int _axis = 0;
};

}  // namespace engine
