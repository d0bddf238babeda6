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
    // A stretch of one segment short enough for a single quadrature to measure it exactly.
    struct Panel {
        double startDistance = 0.0;
        double startT = 0.0;
        double endT = 0.0;
        std::uint32_t segment = 0;
    };

public:
    /// `segments` must be non-empty and joined end to start.
    explicit ArcLengthSpline(std::vector<CubicBezier> segments);

    /// Total length in world units.
    [[nodiscard]] double Length() const { return _length; }
    /// Segment and parameter at `distance`, which must lie in [0, Length()]. No allocation; the panel
    /// is found from a bucket index in a step or two, not by a search over the whole chain.
    [[nodiscard]] SplineLocation Locate(double distance) const;
    [[nodiscard]] glm::dvec3 Position(SplineLocation at) const { return _segments[at.segment].Position(at.t); }
    [[nodiscard]] const CubicBezier& Segment(SplineLocation at) const { return _segments[at.segment]; }
    /// Unit direction of travel.
    [[nodiscard]] glm::dvec3 Direction(SplineLocation at) const { return _segments[at.segment].Direction(at.t); }

    /// For something that moves along the chain a little at a time (a car): holds a copy of the
    /// panel its last lookup landed on and of that panel's segment, so that the next lookups read
    /// the mover's own memory instead of the chain's until the distance leaves the panel. The
    /// answers are Locate's, bit for bit. A new cursor, or one last used on another chain, looks
    /// the panel up afresh.
    class Cursor {
    public:
        /// The segment of the last location found through this cursor.
        [[nodiscard]] const CubicBezier& Segment() const { return _segment; }

    private:
        friend class ArcLengthSpline;

        const ArcLengthSpline* _spline = nullptr;
        Panel _panel;
        double _endDistance = 0.0;  // where the next panel starts, or the chain's end
        bool _last = false;
        CubicBezier _segment;
    };
    /// As Locate, through `cursor`; Position and Direction of the location are the cursor's
    /// segment's.
    [[nodiscard]] SplineLocation Locate(double distance, Cursor& cursor) const;

    /// Locates distances visited in increasing order, as a check that walks the whole chain does.
    /// Each location is predicted from the previous one and corrected by one Newton step after a
    /// single measurement of the arc length, when the step's own curvature shows it lands within
    /// Locate's tolerance; otherwise (a new segment, a cusp) it is solved from scratch as Locate does.
    class Walk {
    public:
        explicit Walk(const ArcLengthSpline& spline) : _spline(spline) {}
        /// `distance` in [0, Length()], no smaller than the previous call's.
        [[nodiscard]] SplineLocation Next(double distance);

    private:
        // One measurement and Newton step from the predicted parameter; false when that is not
        // known to land within the tolerance.
        [[nodiscard]] bool Step(double distance);
        /// Speed and its change at _t.
        void MeasureSpeed();

        const ArcLengthSpline& _spline;
        std::size_t _panel = 0;
        bool _started = false;
        double _distance = 0.0;
        double _t = 0.0;
        // |dB/dt| and its derivative by t where the last location was measured (its prediction,
        // a Newton step before it), for the next prediction.
        double _speed = 0.0;
        double _speedChange = 0.0;
    };

private:
    /// The last panel starting at or before `distance` (the first for a distance before them all).
    [[nodiscard]] std::size_t PanelAt(double distance) const;
    /// Fills _panelAtBucket once the panels are laid.
    void IndexPanels();
    [[nodiscard]] double PanelEndDistance(std::size_t index) const;
    /// Parameter at `distance`, which lies on the panel.
    [[nodiscard]] double SolveOnPanel(std::size_t index, double distance) const;
    /// The same for a panel ending at `endDistance` on `segment`, wherever they are kept.
    [[nodiscard]] static double SolveOnPanel(const Panel& panel, double endDistance, const CubicBezier& segment,
                                             double distance);

    std::vector<CubicBezier> _segments;
    std::vector<Panel> _panels;  // sorted by startDistance
    // The chain cut into equal buckets, about one a panel: the panel at each bucket's start. A
    // lookup starts there and steps to its panel, instead of a binary search over every panel.
    std::vector<std::uint32_t> _panelAtBucket;
    double _bucketsPerUnit = 0.0;
    double _length = 0.0;
};

}  // namespace bezier
