#pragma once
// One cubic Bezier segment, evaluated in double precision so that kilometre-long roads keep
// millimetre accuracy while their length is integrated.

#include <glm/glm.hpp>

namespace bezier {

struct CubicBezier {
    glm::dvec3 p0{0.0};  ///< start anchor
    glm::dvec3 p1{0.0};  ///< start anchor's outgoing control point
    glm::dvec3 p2{0.0};  ///< end anchor's incoming control point
    glm::dvec3 p3{0.0};  ///< end anchor

    /// Point at parameter t in [0, 1].
    [[nodiscard]] glm::dvec3 Position(double t) const;
    /// dB/dt; its length is the speed at which t sweeps the curve.
    [[nodiscard]] glm::dvec3 Derivative(double t) const;
    /// d²B/dt².
    [[nodiscard]] glm::dvec3 SecondDerivative(double t) const;
    /// Unit direction of travel at t. Where dB/dt vanishes (a cusp) the direction is the limit
    /// along the second derivative, failing that the chord (the anchors must differ).
    [[nodiscard]] glm::dvec3 Direction(double t) const;
    /// Arc length from parameter `from` to `to` by 5-point Gauss-Legendre quadrature: exact to
    /// well below a millimetre when [from, to] covers a few metres of a smooth curve.
    [[nodiscard]] double ArcLength(double from, double to) const;
    /// Length of the control polygon, an upper bound of the curve's length.
    [[nodiscard]] double ControlPolygonLength() const;
};

}  // namespace bezier
