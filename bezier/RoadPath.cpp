#include "bezier/RoadPath.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bezier/PathSegments.h"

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

}  // namespace

RoadPath::RoadPath(const RoadPathDescription& description) : _spline(BuildPathSegments(description)) {
    ScanStretches();
}

void RoadPath::ScanStretches() {
    const double steepestClimb = std::sin(glm::radians(static_cast<double>(kSteepestGradeDegrees)));
    const double length = _spline.Length();
    const int checks = static_cast<int>(std::ceil(length / kDriveabilitySpacing));
    glm::dvec3 previousRight(0.0);
    glm::dvec3 previousPoint(0.0);
    double previousDistance = 0.0;
    ArcLengthSpline::Walk walk(_spline);
    for (int i = 0; i <= checks; ++i) {
        const double distance = std::min(length, i * kDriveabilitySpacing);
        const SplineLocation at = walk.Next(distance);
        const glm::dvec3 direction = _spline.Direction(at);
        const glm::dvec3 point = _spline.Position(at);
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
        if (i > 0) MeasureBend(previousRight, right, previousPoint, point, 0.5 * (previousDistance + distance));
        previousRight = right;
        previousPoint = point;
        previousDistance = distance;
    }
}

void RoadPath::MeasureBend(const glm::dvec3& fromRight, const glm::dvec3& toRight, const glm::dvec3& from,
                           const glm::dvec3& to, double distance) {
    // The angle the heading turns through, and the ground it covers seen from above.
    const double sine = fromRight.x * toRight.z - fromRight.z * toRight.x;
    const double cosine = glm::dot(fromRight, toRight);
    const double chord = glm::length(glm::dvec2(to.x - from.x, to.z - from.z));
    // The turn is at most |sine| / cosine (atan x <= x), so chord * cosine / |sine| is a lower
    // bound of the radius: most of a road is far gentler than its tightest bend so far and needs
    // no arc tangent. The margin covers rounding, so exactly the same bends are kept.
    if (cosine > 0.0 && chord * cosine >= std::abs(sine) * _tightestBend.radius * (1.0 + kBoundMargin)) return;
    const double turn = std::abs(std::atan2(sine, cosine));
    if (turn <= 0.0) return;
    const double radius = chord / turn;
    if (radius >= _tightestBend.radius) return;
    _tightestBend.radius = static_cast<float>(radius);
    _tightestBend.distance = static_cast<float>(distance);
    _tightestBend.segment = _spline.Locate(distance).segment;
}

SplineLocation RoadPath::Locate(float distance) const {
    // Written so that NaN stops at the start like any distance before it.
    const double clamped = distance > 0.0f ? std::min(static_cast<double>(distance), _spline.Length()) : 0.0;
    return _spline.Locate(clamped);
}

Vector3 RoadPath::GetPointAtDistance(float distance) const { return Vector3(_spline.Position(Locate(distance))); }

Vector3 RoadPath::GetDirectionAtDistance(float distance) const {
    return Vector3(_spline.Direction(Locate(distance)));
}

Vector3 RoadPath::GetNormalAtDistance(float distance) const { return NormalOf(_spline.Direction(Locate(distance))); }

Quaternion RoadPath::GetRotationAtDistance(float distance) const { return SampleAtDistance(distance).rotation; }

RoadSample RoadPath::SampleAtDistance(float distance) const {
    const SplineLocation at = Locate(distance);
    const glm::dvec3 direction = _spline.Direction(at);
    RoadSample sample;
    sample.point = Vector3(_spline.Position(at));
    sample.direction = Vector3(direction);
    sample.normal = NormalOf(direction);
    sample.rotation = engine::LookRotation(sample.direction, sample.normal);
    return sample;
}

}  // namespace bezier
