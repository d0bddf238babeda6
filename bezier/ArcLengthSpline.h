#pragma once
// A chain of cubic segments addressed by distance along it instead of by curve parameter.

#include <cstdint>
#include <vector>

#include "bezier/CubicBezier.h"

namespace bezier {

/// Where a distance falls on the chain.
struct SplineLocation {
    std::uint32_t segment = 0;
    double t = 0.0;
};

class ArcLengthSpline {
public:
    /// `segments` must be non-empty and joined end to start.
    explicit ArcLengthSpline(std::vector<CubicBezier> segments);

    /// Total length in world units.
    [[nodiscard]] double Length() const { return _length; }
    /// Segment and parameter at `distance`, which must lie in [0, Length()]. O(log n), no allocation.
    [[nodiscard]] SplineLocation Locate(double distance) const;
    [[nodiscard]] glm::dvec3 Position(SplineLocation at) const { return _segments[at.segment].Position(at.t); }
    /// Unit direction of travel.
    [[nodiscard]] glm::dvec3 Direction(SplineLocation at) const { return _segments[at.segment].Direction(at.t); }

private:
    // A stretch of one segment short enough for a single quadrature to measure it exactly.
    struct Panel {
        double startDistance = 0.0;
        double startT = 0.0;
        double endT = 0.0;
        std::uint32_t segment = 0;
    };

    [[nodiscard]] double PanelEndDistance(std::size_t index) const;

    std::vector<CubicBezier> _segments;
    std::vector<Panel> _panels;  // sorted by startDistance
    double _length = 0.0;
};

}  // namespace bezier
