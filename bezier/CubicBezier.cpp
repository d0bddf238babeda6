/*
 * Evaluates a cubic Bezier and its first two derivatives straight from the four control points,
 * then builds direction and arc length on those derivatives. Nothing is cached between calls.
 */
#include "bezier/CubicBezier.h"

#include <array>

namespace bezier {

namespace {

struct GaussNode {
    double x;  // on [-1, 1]
    double weight;
};

// The weights add up to 2, the width of [-1, 1], which is why ArcLength scales its sum by half the
// span.
constexpr std::array<GaussNode, 5> kGaussLegendre5{{
    {0.0, 0.5688888888888889},
    {-0.5384693101056831, 0.4786286704993665},
    {0.5384693101056831, 0.4786286704993665},
    {-0.9061798459386640, 0.2369268850561891},
    {0.9061798459386640, 0.2369268850561891},
}};

constexpr double kVanishingLength = 1e-12;

}  // namespace

glm::dvec3 CubicBezier::Position(double t) const {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

glm::dvec3 CubicBezier::Derivative(double t) const {
    const double u = 1.0 - t;
    return 3.0 * u * u * (p1 - p0) + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (p3 - p2);
}

glm::dvec3 CubicBezier::SecondDerivative(double t) const {
    return 6.0 * (1.0 - t) * (p2 - 2.0 * p1 + p0) + 6.0 * t * (p3 - 2.0 * p2 + p1);
}

glm::dvec3 CubicBezier::Direction(double t) const {
    const glm::dvec3 first = Derivative(t);
    // The length is tested before normalising, because normalising a zero vector divides by zero
    // and gives NaN. With p1 on p0, for instance, the derivative at t = 0 is zero.
    if (glm::length(first) > kVanishingLength) return glm::normalize(first);
    const glm::dvec3 second = SecondDerivative(t);
    if (glm::length(second) > kVanishingLength) return glm::normalize(second);
    return glm::normalize(p3 - p0);
}

// Swapped bounds give a negative length, since halfSpan carries the sign.
double CubicBezier::ArcLength(double from, double to) const {
    const double halfSpan = 0.5 * (to - from);
    const double middle = 0.5 * (to + from);
    double sum = 0.0;
    for (const GaussNode& node : kGaussLegendre5) {
        sum += node.weight * glm::length(Derivative(middle + halfSpan * node.x));
    }
    return sum * halfSpan;
}

double CubicBezier::ControlPolygonLength() const {
    return glm::length(p1 - p0) + glm::length(p2 - p1) + glm::length(p3 - p2);
}

}  // namespace bezier
