#pragma once
// What a cubic segment can do anywhere along it, bounded from its control points without
// sampling it: how steeply it climbs and how sharply its top view turns.

#include "bezier/CubicBezier.h"

namespace bezier {

struct SegmentBounds {
    /// Whether every point of the segment is shown to climb or fall no more steeply than the
    /// sine asked about (false also when it could not be shown).
    bool withinClimb = false;
    /// At least the curvature (1 / radius) of the top view anywhere on the segment; infinite
    /// where the top view may stop or turn on the spot.
    double topViewCurvature = 0.0;
};

/// Splits the segment until each piece's bounds are close to what the curve does there, so the
/// bounds are a little looser than the segment's true extremes, never tighter.
[[nodiscard]] SegmentBounds BoundSegment(const CubicBezier& segment, double steepestClimb);

/// Angle in radians between the top views of two directions; infinite when either is vertical.
[[nodiscard]] double TopViewAngle(const glm::dvec3& from, const glm::dvec3& to);

}  // namespace bezier
