#pragma once
// The road's centre line: a smooth open path through authored anchors, sampled by distance along
// it. Distances outside [0, Length()] give the nearer end's values (the road stops at its ends).
//
// Frame at a distance: the direction is the unit tangent; the normal is horizontal and points to
// the right of the direction of travel, normalize(cross(world up, direction)), so the safe lane
// lies along it; the rotation looks along the direction with its up axis on the normal. Composing
// Euler(0, 0, 90) on its right stands a car upright, nose forward, right side along the normal.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "bezier/ArcLengthSpline.h"
#include "bezier/RoadPathDescription.h"
#include "engine/math/Math.h"

namespace bezier {

/// Everything the path gives at one distance.
struct RoadSample {
    engine::Vector3 point{0.0f};
    engine::Vector3 direction{0.0f, 0.0f, 1.0f};
    engine::Vector3 normal{1.0f, 0.0f, 0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The sharpest turn of a path seen from above: the radius of the top view's curve where it is
/// smallest. A road's cross-sections lie across it horizontally, so its edges fold over themselves
/// on the inside of any turn tighter than the road's half-width.
struct RoadBend {
    /// World units; infinite for a path that never turns.
    float radius = std::numeric_limits<float>::infinity();
    /// Along the path, where the turn is sharpest.
    float distance = 0.0f;
    /// The turn lies between anchors `segment` and `segment` + 1.
    std::uint32_t segment = 0;
};

class RoadPath {
public:
    /// Throws std::invalid_argument for fewer than 2 anchors, anchors on top of each other,
    /// values that are not finite, zero-length handles, a stretch steeper than 60 degrees, or
    /// one that turns back on itself (crossed handles).
    explicit RoadPath(const RoadPathDescription& description);

    /// Length along the path in world units (a level is typically 1-3 km).
    [[nodiscard]] float Length() const { return static_cast<float>(_spline.Length()); }

    /// Centre-line point `distance` units along the path.
    [[nodiscard]] engine::Vector3 GetPointAtDistance(float distance) const;
    /// Unit tangent in the direction of travel.
    [[nodiscard]] engine::Vector3 GetDirectionAtDistance(float distance) const;
    /// Unit horizontal vector to the right of the direction of travel.
    [[nodiscard]] engine::Vector3 GetNormalAtDistance(float distance) const;
    /// LookRotation(direction, normal).
    [[nodiscard]] engine::Quaternion GetRotationAtDistance(float distance) const;
    /// Point, direction, normal and rotation at once, for the price of one lookup.
    [[nodiscard]] RoadSample SampleAtDistance(float distance) const;
    /// The same sample, looked up through `cursor`, kept by something that moves along the path a
    /// little at a time (see ArcLengthSpline::Cursor).
    [[nodiscard]] RoadSample SampleAtDistance(float distance, ArcLengthSpline::Cursor& cursor) const;
    /// Measured between samples every half unit along the path: a walk of the whole path on
    /// every call.
    [[nodiscard]] RoadBend TightestBend() const;
    /// The tightest bend when it is tighter than `radius`, otherwise nothing; usually answered
    /// from a bound on the path's curvature without measuring it.
    [[nodiscard]] std::optional<RoadBend> BendTighterThan(float radius) const;
    /// The stretch `distance` units along the path lies between anchors this and this + 1.
    [[nodiscard]] std::uint32_t SegmentAtDistance(float distance) const { return Locate(distance).segment; }

private:
    explicit RoadPath(std::vector<CubicBezier> segments);

    [[nodiscard]] double ClampedDistance(float distance) const;
    [[nodiscard]] SplineLocation Locate(float distance) const;
    [[nodiscard]] static RoadSample SampleOn(const CubicBezier& segment, double t);
    /// Calls `visit(distance, location, direction, point)` every half unit along the path.
    template <class Visit>
    void VisitSamples(Visit&& visit) const;
    /// Throws for a stretch no car can drive, found at the samples.
    void ScanStretches() const;

    // No bend measured between the samples is tighter than this; 0 when the bounds did not show
    // the path driveable and the samples were checked instead.
    double _provenBendRadius;
    ArcLengthSpline _spline;
};

}  // namespace bezier
