#include "bezier/ArcLengthSpline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bezier {

namespace {

// Panels span at most this much of a segment's control polygon (which bounds the arc length),
// so that the quadrature stays far below a millimetre on a panel.
constexpr double kPanelPolygonLength = 2.0;
constexpr double kMinimumPanelsPerSegment = 8.0;

// Newton steps stop once the distance they reach is this close to the one asked for.
constexpr double kDistanceTolerance = 1e-7;
constexpr int kMaximumRefinements = 40;
// A walk's one-step location is kept when what the step leaves over is estimated this far below
// the tolerance (the estimate drops terms of the third order).
constexpr double kStepTolerance = 0.1 * kDistanceTolerance;

double PanelsOn(const CubicBezier& segment) {
    return std::max(kMinimumPanelsPerSegment, std::ceil(segment.ControlPolygonLength() / kPanelPolygonLength));
}

}  // namespace

ArcLengthSpline::ArcLengthSpline(std::vector<CubicBezier> segments) : _segments(std::move(segments)) {
    std::size_t allPanels = 0;
    for (const CubicBezier& segment : _segments) allPanels += static_cast<std::size_t>(PanelsOn(segment));
    _panels.reserve(allPanels);
    for (std::uint32_t s = 0; s < _segments.size(); ++s) {
        const CubicBezier& segment = _segments[s];
        const double panels = PanelsOn(segment);
        const int count = static_cast<int>(panels);
        for (int p = 0; p < count; ++p) {
            const double startT = static_cast<double>(p) / panels;
            const double endT = static_cast<double>(p + 1) / panels;
            _panels.push_back(Panel{_length, startT, endT, s});
            _length += segment.ArcLength(startT, endT);
        }
    }
    IndexPanels();
}

void ArcLengthSpline::IndexPanels() {
    const std::size_t buckets = _panels.size();
    _bucketsPerUnit = _length > 0.0 ? static_cast<double>(buckets) / _length : 0.0;
    _panelAtBucket.resize(buckets);
    std::size_t panel = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const double start = _length * static_cast<double>(bucket) / static_cast<double>(buckets);
        while (panel + 1 < _panels.size() && _panels[panel + 1].startDistance <= start) ++panel;
        _panelAtBucket[bucket] = static_cast<std::uint32_t>(panel);
    }
}

std::size_t ArcLengthSpline::PanelAt(double distance) const {
    // Written so that NaN and distances before the chain take the first bucket.
    const double scaled = distance * _bucketsPerUnit;
    const double lastBucket = static_cast<double>(_panelAtBucket.size() - 1);
    const auto bucket = static_cast<std::size_t>(scaled > 0.0 ? std::min(scaled, lastBucket) : 0.0);
    // The bucket's rounding may start a step off either way; each loop corrects it exactly.
    std::size_t index = _panelAtBucket[bucket];
    while (index > 0 && _panels[index].startDistance > distance) --index;
    while (index + 1 < _panels.size() && _panels[index + 1].startDistance <= distance) ++index;
    return index;
}

double ArcLengthSpline::PanelEndDistance(std::size_t index) const {
    return index + 1 < _panels.size() ? _panels[index + 1].startDistance : _length;
}

SplineLocation ArcLengthSpline::Locate(double distance) const {
    const std::size_t index = PanelAt(distance);
    return SplineLocation{_panels[index].segment, SolveOnPanel(index, distance)};
}

SplineLocation ArcLengthSpline::Locate(double distance, Cursor& cursor) const {
    const bool onPanel = cursor._spline == this && cursor._panel.startDistance <= distance &&
                         (cursor._last || distance < cursor._endDistance);
    if (!onPanel) {
        const std::size_t index = PanelAt(distance);
        cursor._spline = this;
        cursor._panel = _panels[index];
        cursor._endDistance = PanelEndDistance(index);
        cursor._last = index + 1 == _panels.size();
        cursor._segment = _segments[cursor._panel.segment];
    }
    return SplineLocation{cursor._panel.segment,
                          SolveOnPanel(cursor._panel, cursor._endDistance, cursor._segment, distance)};
}

double ArcLengthSpline::SolveOnPanel(std::size_t index, double distance) const {
    const Panel& panel = _panels[index];
    return SolveOnPanel(panel, PanelEndDistance(index), _segments[panel.segment], distance);
}

double ArcLengthSpline::SolveOnPanel(const Panel& panel, double endDistance, const CubicBezier& segment,
                                     double distance) {
    const double wanted = distance - panel.startDistance;
    const double panelLength = endDistance - panel.startDistance;
    double low = panel.startT;
    double high = panel.endT;
    const double fraction = panelLength > 0.0 ? std::clamp(wanted / panelLength, 0.0, 1.0) : 0.0;
    double t = low + (high - low) * fraction;

    // Newton on arc length, kept inside a shrinking bracket so that a cusp (speed 0) or a step
    // that overshoots falls back to bisection.
    for (int step = 0; step < kMaximumRefinements; ++step) {
        const double error = segment.ArcLength(panel.startT, t) - wanted;
        if (std::abs(error) < kDistanceTolerance) break;
        if (error < 0.0) {
            low = t;
        } else {
            high = t;
        }
        const double speed = glm::length(segment.Derivative(t));
        const double next = speed > 0.0 ? t - error / speed : low;
        t = next > low && next < high ? next : 0.5 * (low + high);
    }
    return t;
}

SplineLocation ArcLengthSpline::Walk::Next(double distance) {
    const std::vector<Panel>& panels = _spline._panels;
    const std::uint32_t segment = panels[_panel].segment;
    while (_panel + 1 < panels.size() && panels[_panel + 1].startDistance <= distance) ++_panel;

    // The parameter runs on across the panels of a segment and starts again on the next one.
    if (!(_started && panels[_panel].segment == segment && Step(distance))) {
        _t = _spline.SolveOnPanel(_panel, distance);
        MeasureSpeed();
    }
    _distance = distance;
    _started = true;
    return SplineLocation{panels[_panel].segment, _t};
}

bool ArcLengthSpline::Walk::Step(double distance) {
    if (!(_speed > 0.0)) return false;
    const Panel& panel = _spline._panels[_panel];

    // Second-order step of t(s): dt/ds = 1 / v and d²t/ds² = -v' / v³.
    const double ds = distance - _distance;
    const double predicted = _t + ds / _speed - 0.5 * ds * ds * _speedChange / (_speed * _speed * _speed);
    if (!(predicted > panel.startT && predicted < panel.endT)) return false;

    const double error =
        _spline._segments[panel.segment].ArcLength(panel.startT, predicted) - (distance - panel.startDistance);
    _t = predicted;
    MeasureSpeed();
    if (!(_speed > 0.0)) return false;
    // A Newton step on s(t) leaves about s''/2 times its own length squared.
    const double step = error / _speed;
    const double corrected = predicted - step;
    const bool landed = 0.5 * std::abs(_speedChange) * step * step < kStepTolerance;
    if (!landed || !(corrected > panel.startT && corrected < panel.endT)) return false;
    _t = corrected;
    return true;
}

void ArcLengthSpline::Walk::MeasureSpeed() {
    const CubicBezier& segment = _spline._segments[_spline._panels[_panel].segment];
    const glm::dvec3 first = segment.Derivative(_t);
    _speed = glm::length(first);
    _speedChange = _speed > 0.0 ? glm::dot(first, segment.SecondDerivative(_t)) / _speed : 0.0;
}

}  // namespace bezier
