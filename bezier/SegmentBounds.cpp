#include "bezier/SegmentBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bezier {

namespace {

// A piece is settled once its curvature bound lies within this fraction above the curvature at
// its middle, or is negligible, and its climb is shown to stay within the limit.
constexpr double kLooseness = 0.25;
// Gentler than a kilometre's radius: no check cares how loose a bound this small is.
constexpr double kNegligibleCurvature = 1e-3;
// At most 64 pieces a segment; a curve still unsettled then keeps its loose bounds.
constexpr int kDeepestSplit = 6;
// The climb is shown against a limit this much (relatively) below the one asked about, which
// covers the rounding of the coefficients.
constexpr double kClimbRounding = 1e-9;

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

double TopViewCross(const glm::dvec3& a, const glm::dvec3& b) { return a.x * b.z - a.z * b.x; }

double TopViewDot(const glm::dvec3& a, const glm::dvec3& b) { return a.x * b.x + a.z * b.z; }

double TopViewLength(const glm::dvec3& a) { return std::hypot(a.x, a.z); }

// The coefficients (in the Bernstein basis of degree 4) of the square of a quadratic given by its
// coefficients of degree 2.
struct SquaredQuadratic {
    double c[5];
    SquaredQuadratic(double f0, double f1, double f2)
        : c{f0 * f0, f0 * f1, (2.0 * f0 * f2 + 4.0 * f1 * f1) / 6.0, f1 * f2, f2 * f2} {}
};

// Bounds a segment piece by piece. On a piece the derivative is a quadratic whose values lie in
// the hull of its three Bernstein coefficients, and so do the climb's and the turn's polynomials
// built from it: those hulls bound the piece without sampling it.
class PieceBounds {
public:
    PieceBounds(const CubicBezier& segment, double steepestClimb)
        : _segment(segment),
          _climbSquared(steepestClimb * steepestClimb * (1.0 - kClimbRounding)),
          _thirdDerivative(6.0 * (segment.p3 - 3.0 * segment.p2 + 3.0 * segment.p1 - segment.p0)) {
        _bounds.withinClimb = true;
    }

    void Add(double from, double to, int depth) {
        const double halfSpan = 0.5 * (to - from);
        const glm::dvec3 start = _segment.Derivative(from);
        const glm::dvec3 d[3] = {start, start + halfSpan * _segment.SecondDerivative(from), _segment.Derivative(to)};
        const double middle = from + halfSpan;
        const glm::dvec3 heading = _segment.Derivative(middle);

        const bool withinClimb = ClimbsWithinLimit(d);
        const double curvature = CurvatureBound(d, from, to, heading);
        const double speed = TopViewLength(heading);
        const double curvatureAtMiddle =
            std::abs(TopViewCross(heading, _segment.SecondDerivative(middle))) / (speed * speed * speed);
        const bool settled =
            withinClimb && curvature <= curvatureAtMiddle * (1.0 + kLooseness) + kNegligibleCurvature;
        if (!settled && depth < kDeepestSplit) {
            Add(from, middle, depth + 1);
            Add(middle, to, depth + 1);
            return;
        }
        _bounds.withinClimb = _bounds.withinClimb && withinClimb;
        _bounds.topViewCurvature = std::max(_bounds.topViewCurvature, curvature);
    }

    [[nodiscard]] const SegmentBounds& Bounds() const { return _bounds; }

private:
    // |y'| <= s |B'| wherever y'^2 (1 - s^2) - s^2 (x'^2 + z'^2) <= 0, a quartic whose
    // coefficients all being at most 0 shows it.
    [[nodiscard]] bool ClimbsWithinLimit(const glm::dvec3 (&d)[3]) const {
        const SquaredQuadratic x(d[0].x, d[1].x, d[2].x);
        const SquaredQuadratic y(d[0].y, d[1].y, d[2].y);
        const SquaredQuadratic z(d[0].z, d[1].z, d[2].z);
        for (int i = 0; i < 5; ++i) {
            if ((1.0 - _climbSquared) * y.c[i] - _climbSquared * (x.c[i] + z.c[i]) > 0.0) return false;
        }
        return true;
    }

    // The top view's curvature is |h' x h''| / |h'|^3. For a cubic, h' x h'' is a quadratic
    // (its derivative is h' x h'''), bounded by its coefficients; |h'| is at least the least
    // projection of the derivative's coefficients on the direction at the middle.
    [[nodiscard]] double CurvatureBound(const glm::dvec3 (&d)[3], double from, double to,
                                        const glm::dvec3& heading) const {
        const double headingLength = TopViewLength(heading);
        if (!(headingLength > 0.0)) return kUnbounded;
        double leastSpeed = kUnbounded;
        for (const glm::dvec3& coefficient : d) {
            leastSpeed = std::min(leastSpeed, TopViewDot(coefficient, heading) / headingLength);
        }
        if (!(leastSpeed > 0.0)) return kUnbounded;
        const double startCross = TopViewCross(d[0], _segment.SecondDerivative(from));
        const double crosses[3] = {
            startCross,
            startCross + 0.5 * (to - from) * TopViewCross(d[0], _thirdDerivative),
            TopViewCross(d[2], _segment.SecondDerivative(to)),
        };
        double largestCross = 0.0;
        for (const double cross : crosses) largestCross = std::max(largestCross, std::abs(cross));
        return largestCross / (leastSpeed * leastSpeed * leastSpeed);
    }

    const CubicBezier& _segment;
    double _climbSquared;
    glm::dvec3 _thirdDerivative;
    SegmentBounds _bounds;
};

}  // namespace

SegmentBounds BoundSegment(const CubicBezier& segment, double steepestClimb) {
    PieceBounds pieces(segment, steepestClimb);
    pieces.Add(0.0, 1.0, 0);
    return pieces.Bounds();
}

double TopViewAngle(const glm::dvec3& from, const glm::dvec3& to) {
    if (!(TopViewLength(from) > 0.0 && TopViewLength(to) > 0.0)) return kUnbounded;
    return std::atan2(std::abs(TopViewCross(from, to)), TopViewDot(from, to));
}

}  // namespace bezier
