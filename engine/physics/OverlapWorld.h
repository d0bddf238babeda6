#pragma once
// Where trigger overlaps are found, from the colliders' poses after the simulation step, exactly
// (not from the solver's lingering contact points). Internal to the physics module.
//
// The colliders of one rigid body form a group (they never meet each other), and each collider
// without a body is a group of its own. A group's bounds span its members and move with its frame
// (the body's object, or the lone collider's own): the members' boxes are fitted into the frame
// only when something moved them within it, so a moving body costs one transform a frame. Groups
// are kept sorted along one world axis, the one along which they spread the most (the road, in the
// game), and swept: two groups are compared only where their bounds overlap on that axis, and meet
// only when a trigger of one can meet a collider of the other by their layers. Only the members of
// groups that meet are posed; their bounding boxes are compared first, and only pairs whose boxes
// overlap get the exact test. Objects move a little from frame to frame, so the order is kept with
// an insertion sort.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/Math.h"

namespace engine {

class BulletBody;
class LayerMatrix;
class PairSet;
class Transform;
struct ColliderState;

/// A collider as its group keeps it: what the sweep's pair tests read, without its transform.
struct OverlapMember {
    ColliderState* state = nullptr;
    btVector3 frameCenter{0, 0, 0};       // its box in the frame's axes, about the frame's origin
    btVector3 frameHalfExtents{0, 0, 0};
    btVector3 min{0, 0, 0};               // its world bounds about the frame's pose, widened for rounding
    btVector3 max{0, 0, 0};
    bool trigger = false;                  // the collider's trigger flag and layers as it joined
    std::uint32_t layerBit = 0;
    std::uint32_t meetsLayers = 0;
};

struct OverlapGroup {
    std::vector<OverlapMember> members;  // by creation id
    BulletBody* body = nullptr;          // the members' body, or none for a lone collider
    std::size_t sweepIndex = 0;          // its entry in the sweep
    std::uint32_t placedSweep = 0;       // the sweep that last placed the members' bounds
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
    /// Lists the groups whose members may have moved within their frame since they were last
    /// fitted (something between them and the frame changed, or the frame's scale, or a member
    /// joined or left). The caller refits the members' shapes, then calls FitIntoFrames.
    void FindReshaped(std::vector<OverlapGroup*>& out);
    /// Fits the listed groups' members into their frames as they are now.
    void FitIntoFrames(const std::vector<OverlapGroup*>& groups);
    /// The collider's shape or centre changed: its group is fitted again.
    void MemberReshaped(ColliderState& state);
    /// Adds every pair that reports now: a trigger and a collider overlapping it whose layers meet,
    /// not parts of one body.
    void CollectOverlaps(PairSet& out);

private:
    /// A group as the sweep and the frame's upkeep see it, kept together so that both run
    /// through one array.
    struct SweepEntry {
        btVector3 min;                    // world bounds, about the frame's latest pose
        btVector3 max;
        btVector3 frameCenter;            // the members' bounds in the frame's axes, about its origin
        btVector3 frameHalfExtents;
        btTransform framePose;            // the frame's world pose when the bounds were placed
        const Transform* frame = nullptr;
        OverlapGroup* group = nullptr;
        Vector3 frameScale{0.0f};          // the frame's world scale when the members were fitted
        btScalar room = 0;                 // how far the bounds were widened for rounding
        std::uint32_t frameChanges = 0;    // the frame's WorldChanges when the bounds were placed
        std::uint32_t changesBelow = 0;    // the frame's ChangesBelow when the members were fitted
        std::uint32_t triggerLayers = 0;   // layer bits of the triggers
        std::uint32_t reachedLayers = 0;   // layers any member meets
        bool reshaped = true;              // a member joined, left or changed shape since they were fitted
        bool placed = false;               // the bounds follow the fitted members
    };

    /// Builds free groups ahead, with room for their members, and room in the working lists, so
    /// that bodies coming and going during a drive allocate nothing.
    void Reserve(std::size_t groups, std::size_t membersPerGroup);
    OverlapGroup& GroupFor(BulletBody* body, const Transform& loneFrame);
    void Release(OverlapGroup& group);
    void MarkReshaped(OverlapGroup& group);
    void RefreshLayers(OverlapGroup& group);
    void FitIntoFrame(SweepEntry& entry);
    /// Moves the bounds with the frame, where it moved since they were placed.
    void PlaceBounds();
    /// The members' world bounds about the frame's pose, once a sweep.
    void PlaceMembers(const SweepEntry& entry);
    /// Picks the axis of widest spread and restores the order along it.
    void SortSweep();
    void Swap(std::size_t a, std::size_t b);
    static void CollectOverlaps(const OverlapGroup& a, const OverlapGroup& b, PairSet& out);

    const LayerMatrix& _layers;
    std::vector<std::unique_ptr<OverlapGroup>> _groups;  // in use and free
    std::vector<OverlapGroup*> _freeGroups;
    std::vector<SweepEntry> _sweep;  // the groups in use, by their lower bound along _axis
    std::uint32_t _sweeps = 0;
    int _axis = 0;
};

}  // namespace engine
