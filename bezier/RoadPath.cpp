#include "bezier/RoadPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bezier/PathSegments.h"
#include "bezier/SegmentBounds.h"

namespace bezier {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Every this many units the path is checked for stretches a car cannot drive.
constexpr double kDriveabilitySpacing = 0.5;
// Steeper than this, no road is meant; it also keeps the normal (which needs a horizontal
// direction) well defined.
constexpr int kSteepestGradeDegrees = 60;
// Relative slack of the quick bound on a bend's radius over the rounding of its arithmetic.
constexpr double kBoundMargin = 1e-9;
// How far apart neighbouring samples may lie beyond the spacing (relatively), from where the
// walk places them, and the relative slack a proven radius keeps below what the bounds give.
constexpr double kSpacingSlack = 1e-5;
constexpr double kProofMargin = 1e-6;
// Proofs stop at a thousand kilometres: on a road that nearly straight the rounding of the
// measurement itself, not the curve, sets the radius measured, and no road is that wide.
constexpr double kLargestProvenRadius = 1e6;

constexpr double kHalfTurn = 0.5 * std::numbers::pi;

double SteepestGrade() { return glm::radians(static_cast<double>(kSteepestGradeDegrees)); }

std::string Rounded(double value) {
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << value;
    return text.str();
}

// cross(world up, direction), written out: only the horizontal part of the direction counts.
glm::dvec3 RightOf(const glm::dvec3& direction) { return {direction.z, 0.0, -direction.x}; }

// In double, so that a direction close to vertical still gives a unit normal.
Vector3 NormalOf(const glm::dvec3& direction) { return Vector3(glm::normalize(RightOf(direction))); }

// A radius no bend measured between neighbouring samples can be tighter than, or 0 when the
// segments' bounds do not show that every sample passes the checks. The samples lie a spacing
// apart along the path; between two of them the heading of the top view turns through at most
// the curvature bound times the ground covered, plus the kink at an anchor between them (one at
// most, while every segment is longer than the spacing). A turn that stays below a quarter turn
// passes the check for turning back, and a stretch that turns through at most `turn` over
// `ground` has a chord of at least ground * cos(turn / 2).
double ProvenBendRadius(const std::vector<CubicBezier>& segments) {
    double curvature = 0.0;
    double kink = 0.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CubicBezier& segment = segments[i];
        const SegmentBounds bounds = BoundSegment(segment, std::sin(SteepestGrade()));
        if (!bounds.withinClimb) return 0.0;
        curvature = std::max(curvature, bounds.topViewCurvature);
        const double chord = glm::distance(segment.p0, segment.p3);
        if (segments.size() > 1 && chord <= kDriveabilitySpacing * (1.0 + kSpacingSlack)) return 0.0;
        if (i > 0) {
            const CubicBezier& before = segments[i - 1];
            kink = std::max(kink, TopViewAngle(before.p3 - before.p2, segment.p1 - segment.p0));
        }
    }
    const double turn = curvature * kDriveabilitySpacing * (1.0 + kSpacingSlack) + kink;
    if (!(turn < kHalfTurn * (1.0 - kProofMargin))) return 0.0;
    // Each sample climbs at most the steepest grade, so neighbours a spacing apart cover at
    // least this much ground; a kinked stretch bends tightest when it is shortest.
    const double leastGround = kDriveabilitySpacing * (1.0 - kSpacingSlack) * std::cos(SteepestGrade());
    return std::min(kLargestProvenRadius,
                    leastGround * std::cos(0.5 * turn) / (curvature * leastGround + kink) * (1.0 - kProofMargin));
}

// Keeps the bend between two neighbouring samples if it is tighter than `tightest`.
bool MeasureBend(const glm::dvec3& fromRight, const glm::dvec3& toRight, const glm::dvec3& from, const glm::dvec3& to,
                 double distance, RoadBend& tightest) {
    // The angle the heading turns through, and the ground it covers seen from above.
    const double sine = fromRight.x * toRight.z - fromRight.z * toRight.x;
    const double cosine = glm::dot(fromRight, toRight);
    const double chord = glm::length(glm::dvec2(to.x - from.x, to.z - from.z));
    // The turn is at most |sine| / cosine (atan x <= x), so chord * cosine / |sine| is a lower
    // bound of the radius: most of a road is far gentler than its tightest bend so far and needs
    // no arc tangent. The margin covers rounding, so exactly the same bends are kept.
    if (cosine > 0.0 && chord * cosine >= std::abs(sine) * tightest.radius * (1.0 + kBoundMargin)) return false;
    const double turn = std::abs(std::atan2(sine, cosine));
    if (turn <= 0.0) return false;
    const double radius = chord / turn;
    if (radius >= tightest.radius) return false;
    tightest.radius = static_cast<float>(radius);
    tightest.distance = static_cast<float>(distance);
    return true;
}

}  // namespace

RoadPath::RoadPath(const RoadPathDescription& description) : RoadPath(BuildPathSegments(description)) {}

RoadPath::RoadPath(std::vector<CubicBezier> segments)
    : _provenBendRadius(ProvenBendRadius(segments)), _spline(std::move(segments)) {
    if (!(_provenBendRadius > 0.0)) ScanStretches();
}

template <class Visit>
void RoadPath::VisitSamples(Visit&& visit) const {
    const double length = _spline.Length();
    const int samples = static_cast<int>(std::ceil(length / kDriveabilitySpacing));
    ArcLengthSpline::Walk walk(_spline);
    for (int i = 0; i <= samples; ++i) {
        const double distance = std::min(length, i * kDriveabilitySpacing);
        const SplineLocation at = walk.Next(distance);
        visit(distance, at, _spline.Direction(at), _spline.Position(at));
    }
}

void RoadPath::ScanStretches() const {
    const double steepestClimb = std::sin(SteepestGrade());
    glm::dvec3 previousRight(0.0);
    VisitSamples([&](double distance, SplineLocation at, const glm::dvec3& direction, const glm::dvec3&) {
        const auto where = [&] {
            return Rounded(distance) + " units along it (between anchors " + std::to_string(at.segment) + " and " +
                   std::to_string(at.segment + 1) + ")";
        };
        if (std::abs(direction.y) > steepestClimb) {
            throw std::invalid_argument("RoadPath: the path climbs at " +
                                        Rounded(glm::degrees(std::asin(std::abs(direction.y)))) + " degrees " +
                                        where() + ", steeper than the " + std::to_string(kSteepestGradeDegrees) +
                                        " degrees a road can have; ease the slope there");
        }
        const glm::dvec3 right = glm::normalize(RightOf(direction));
        if (glm::dot(right, previousRight) < 0.0) {
            throw std::invalid_argument("RoadPath: the path turns back on itself " + where() +
                                        "; move the handles there so that they do not cross");
        }
        previousRight = right;
    });
}

RoadBend RoadPath::TightestBend() const {
    RoadBend tightest;
    double tightestDistance = 0.0;
    bool first = true;
    glm::dvec3 previousRight(0.0);
    glm::dvec3 previousPoint(0.0);
    double previousDistance = 0.0;
    VisitSamples([&](double distance, SplineLocation, const glm::dvec3& direction, const glm::dvec3& point) {
        const glm::dvec3 right = glm::normalize(RightOf(direction));
        const double middle = 0.5 * (previousDistance + distance);
        if (!first && MeasureBend(previousRight, right, previousPoint, point, middle, tightest)) {
            tightestDistance = middle;
        }
        first = false;
        previousRight = right;
        previousPoint = point;
        previousDistance = distance;
    });
    tightest.segment = _spline.Locate(tightestDistance).segment;
    return tightest;
}

std::optional<RoadBend> RoadPath::BendTighterThan(float radius) const {
    if (radius <= _provenBendRadius) return std::nullopt;
    const RoadBend tightest = TightestBend();
    if (tightest.radius < radius) return tightest;
    return std::nullopt;
}

double RoadPath::ClampedDistance(float distance) const {
    // Written so that NaN stops at the start like any distance before it.
    return distance > 0.0f ? std::min(static_cast<double>(distance), _spline.Length()) : 0.0;
}

SplineLocation RoadPath::Locate(float distance) const { return _spline.Locate(ClampedDistance(distance)); }

Vector3 RoadPath::GetPointAtDistance(float distance) const { return Vector3(_spline.Position(Locate(distance))); }

Vector3 RoadPath::GetDirectionAtDistance(float distance) const {
    return Vector3(_spline.Direction(Locate(distance)));
}

Vector3 RoadPath::GetNormalAtDistance(float distance) const { return NormalOf(_spline.Direction(Locate(distance))); }

Quaternion RoadPath::GetRotationAtDistance(float distance) const { return SampleAtDistance(distance).rotation; }

RoadSample RoadPath::SampleAtDistance(float distance) const {
    const SplineLocation at = Locate(distance);
    return SampleOn(_spline.Segment(at), at.t);
}

RoadSample RoadPath::SampleAtDistance(float distance, ArcLengthSpline::Cursor& cursor) const {
    const SplineLocation at = _spline.Locate(ClampedDistance(distance), cursor);
    return SampleOn(cursor.Segment(), at.t);
}

RoadSample RoadPath::SampleOn(const CubicBezier& segment, double t) {
    const glm::dvec3 direction = segment.Direction(t);
    RoadSample sample;
    sample.point = Vector3(segment.Position(t));
    sample.direction = Vector3(direction);
    sample.normal = NormalOf(direction);
    sample.rotation = engine::LookRotation(sample.direction, sample.normal);
    return sample;
}

}  // namespace bezier
