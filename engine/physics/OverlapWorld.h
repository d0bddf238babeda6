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

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/Math.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/scene/Transform.h"

namespace engine {

class BulletBody;
class PairSet;
struct ColliderState;

/// A collider as its group keeps it for the sweep's pair tests: its bounds and layers, packed into
/// one cache line so that comparing two groups reads few. What posing it needs lies in OverlapPose.
struct OverlapMember {
    Vector3 min{0.0f};                     // its world bounds about the frame's pose, widened for rounding
    Vector3 max{0.0f};
    Vector3 frameCenter{0.0f};             // its box in the frame's axes, about the frame's origin
    Vector3 frameHalfExtents{0.0f};
    ColliderState* state = nullptr;
    std::uint32_t meetsLayers = 0;         // layers its own meets; these three as the collider joined
    std::uint8_t layer = 0;
    bool trigger = false;
};
static_assert(sizeof(OverlapMember) <= 64, "a member's pair-test data fits one cache line");

/// What a member's exact pose is built from (its centre, its box and the local values of the
/// transforms from the frame down to its own, as fitted) and the pose itself, so that posing it
/// reads the group's memory instead of the collider's own records.
struct OverlapPose {
    static constexpr std::int16_t kOnFrame = -2;  // the collider's transform is the frame itself
    static constexpr std::int16_t kNoLink = -1;   // its transform's parent is the frame

    std::uint64_t id = 0;                  // the collider's creation id as it joined (it changes only while off)
    Transform::LocalPose local{};          // its own transform's local values, below the frame
    std::int16_t link = kNoLink;           // or the group's link of the transform above its own
    std::uint32_t posedSweep = 0;          // the sweep that last posed it
    Vector3 center{0.0f};                  // the collider's centre, as fitted
    btVector3 halfExtents{0, 0, 0};        // its box with the margin, as fitted
    btTransform worldPose = btTransform::getIdentity();  // as last posed, for the exact test
    btVector3 aabbMin{0, 0, 0};            // bounds at worldPose
    btVector3 aabbMax{0, 0, 0};
};

/// A transform between the frame and some members' own, composed once a sweep however many
/// members lie below it (a traffic car's volumes share their parent).
struct OverlapLink {
    Transform::LocalPose local{};
    const Transform* transform = nullptr;  // whose local values these are, to share it when fitting
    std::int16_t parent = OverlapPose::kNoLink;  // the link above, or none: the frame
    std::uint32_t composedSweep = 0;
    Transform::WorldPose pose{};            // as composed in that sweep
};

struct OverlapGroup {
    std::vector<OverlapMember> members;  // by layer, then by creation id
    std::vector<OverlapPose> poses;      // the members' pose sources, in the same order
    std::vector<OverlapLink> links;      // the transforms shared between the frame and the members
    BulletBody* body = nullptr;          // the members' body, or none for a lone collider
    std::size_t sweepIndex = 0;          // its entry in the sweep
    /// The members of layer L are [layerStart[L], layerStart[L + 1]).
    std::array<std::uint16_t, LayerMatrix::LayerCount + 1> layerStart{};
};

class OverlapWorld {
public:
    explicit OverlapWorld(const LayerMatrix& layers);
    OverlapWorld(const OverlapWorld&) = delete;
    OverlapWorld& operator=(const OverlapWorld&) = delete;
    ~OverlapWorld();

    /// Keeps a group ready for each of `bodies` rigid bodies besides the lone colliders' groups in
    /// use, so that bodies switched on during a drive take no memory.
    void KeepRoomForBodies(std::size_t bodies);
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
        Transform::WorldPose frameWorld;  // the same, as the frame's transform holds it
        const Transform* frame = nullptr;
        OverlapGroup* group = nullptr;
        const OverlapMember* members = nullptr;  // the group's, to fetch them ahead of the sweep
        std::uint32_t memberCount = 0;
        Vector3 frameScale{0.0f};          // the frame's world scale when the members were fitted
        btScalar room = 0;                 // how far the bounds were widened for rounding
        std::uint32_t frameChanges = 0;    // the frame's WorldChanges when the bounds were placed
        std::uint32_t changesBelow = 0;    // the frame's ChangesBelow when the members were fitted
        std::uint32_t placedSweep = 0;     // the sweep that last placed the members' bounds
        std::uint32_t triggerLayers = 0;   // layer bits of the triggers
        std::uint32_t memberLayers = 0;    // layer bits of all members
        std::uint32_t reachedLayers = 0;   // layers any member meets
        bool reshaped = true;              // a member joined, left or changed shape since they were fitted
        bool placed = false;               // the bounds follow the fitted members
    };

    /// Builds free groups ahead up to `groups` in all, with room for their members, and room in
    /// the working lists, so that bodies coming and going during a drive allocate nothing.
    void Reserve(std::size_t groups);
    OverlapGroup& GroupFor(BulletBody* body, const Transform& loneFrame);
    void Release(OverlapGroup& group);
    void MarkReshaped(OverlapGroup& group);
    void RefreshLayers(OverlapGroup& group);
    void FitIntoFrame(SweepEntry& entry);
    /// Moves the bounds with the frame, where it moved since they were placed.
    void PlaceBounds();
    /// The members' world bounds about the frame's pose, once a sweep.
    void PlaceMembers(SweepEntry& entry);
    /// Picks the axis of widest spread and restores the order along it.
    void SortSweep();
    void Swap(std::size_t a, std::size_t b);
    /// Copies what the member's exact pose is built from: its centre, box and the transforms
    /// between it and the frame, sharing the links already copied for the members before it.
    static void FitPoseSource(OverlapGroup& group, const OverlapMember& member, OverlapPose& pose,
                              const Transform& frame);
    static std::int16_t LinkFor(OverlapGroup& group, const Transform* transform, const Transform& frame);
    /// The world pose of the link's transform in this sweep, composed once.
    const Transform::WorldPose& LinkPose(OverlapGroup& group, std::int16_t index,
                                         const Transform::WorldPose& frame) const;
    /// Where the member is now, by the same arithmetic as its transform's, once a sweep.
    OverlapPose& Pose(const SweepEntry& entry, std::size_t member) const;
    void CollectOverlaps(const SweepEntry& a, const SweepEntry& b, PairSet& out) const;
    /// Members of the two groups whose placed bounds overlap: the first's index in a, the second's in b.
    struct MemberPair {
        std::uint16_t first;
        std::uint16_t second;
    };
    void TestCandidates(const SweepEntry& a, const SweepEntry& b, const MemberPair* pairs, std::size_t count,
                        PairSet& out) const;

    const LayerMatrix& _layers;
    std::vector<std::unique_ptr<OverlapGroup>> _groups;  // in use and free
    std::vector<OverlapGroup*> _freeGroups;
    std::vector<SweepEntry> _sweep;  // the groups in use, by their lower bound along _axis
    std::size_t _loneGroups = 0;  // in use, for colliders without a body
    std::uint32_t _sweeps = 0;
    int _axis = 0;
};

}  // namespace engine
