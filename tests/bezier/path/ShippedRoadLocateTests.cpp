/*
 * Holds ArcLengthSpline::Locate to bit-identical agreement with a plain search on the roads of
 * real levels. A level's JSON anchors become cubic segments, and both the spline and PlainLocator
 * are built from that same list. PlainLocator cuts each segment into panels, finds the panel for a
 * distance and refines the parameter inside it. Because results are compared bit for bit, its
 * panel count, order of summation, starting guess and stopping rule all shape the expected value
 * and cannot be changed freely.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bezier/ArcLengthSpline.h"
#include "bezier/PathSegments.h"
#include "engine/content/ContentDocument.h"
#include "support/NamedCases.h"

namespace bezier {
namespace {

using testing_support::PrintTo;

// The road of a shipped level, read as the level loader reads it.
std::vector<CubicBezier> ShippedRoad(const std::string& level) {
    const std::filesystem::path file = std::filesystem::path(PL_SHIPPED_CONTENT_DIR) / "levels" / (level + ".json");
    engine::ContentReport report;
    const std::optional<engine::ContentDocument> document = engine::LoadJsonFile(file, report);
    // ASSERT macros need a void function, so the failure is recorded here, and the empty result
    // stops the test at its own check.
    if (!document) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    RoadPathDescription description;
    for (const engine::ContentNode& element : document->Root(report).Child("road").Child("anchors").Elements()) {
        RoadAnchor anchor;
        anchor.position = element.Required<engine::Vector3>("position");
        // A missing handle stays unset, which is not the same as a handle of zero length.
        if (element.HasKey("handleIn")) anchor.handleIn = element.Child("handleIn").As<engine::Vector3>();
        if (element.HasKey("handleOut")) anchor.handleOut = element.Child("handleOut").As<engine::Vector3>();
        description.anchors.push_back(anchor);
    }
    return BuildPathSegments(description);
}

// The chain located the plain way: a binary search over every panel, then Newton on the arc length
// from the panel's linear guess. Every value the game places things with has come from this
// arithmetic; the spline must keep landing on exactly the same parameters.
class PlainLocator {
public:
    explicit PlainLocator(std::vector<CubicBezier> segments) : _segments(std::move(segments)) {
        double length = 0.0;
        for (std::uint32_t s = 0; s < _segments.size(); ++s) {
            // One panel per two units of control polygon, but at least 8: a polygon 100 long gives
            // 50 panels, one 10 long gives 8. Panels are equal in parameter, not in length.
            const double panels =
                std::max(8.0, std::ceil(_segments[s].ControlPolygonLength() / 2.0));
            for (int p = 0; p < static_cast<int>(panels); ++p) {
                const double startT = static_cast<double>(p) / panels;
                const double endT = static_cast<double>(p + 1) / panels;
                _panels.push_back({length, startT, endT, s});
                length += _segments[s].ArcLength(startT, endT);
            }
        }
        _length = length;
    }

    [[nodiscard]] std::vector<double> PanelStarts() const {
        std::vector<double> starts;
        for (const Panel& panel : _panels) starts.push_back(panel.startDistance);
        return starts;
    }

    [[nodiscard]] SplineLocation Locate(double distance) const {
        // Finds the first panel starting beyond the distance, so the one before it holds the
        // distance. With starts 0, 2 and 4, distance 2 finds the third panel and steps back to the
        // second, which begins there.
        const auto after = std::upper_bound(_panels.begin(), _panels.end(), distance,
                                            [](double d, const Panel& panel) { return d < panel.startDistance; });
        const std::size_t index = after == _panels.begin() ? 0 : static_cast<std::size_t>(after - _panels.begin()) - 1;
        const Panel& panel = _panels[index];
        const CubicBezier& segment = _segments[panel.segment];
        const double end = index + 1 < _panels.size() ? _panels[index + 1].startDistance : _length;
        const double wanted = distance - panel.startDistance;
        const double panelLength = end - panel.startDistance;
        double low = panel.startT;
        double high = panel.endT;
        // In a panel from 10 to 12 with t from 0.2 to 0.3, distance 10.5 gives 0.25 and so a first
        // t of 0.225. A panel of no length uses its start instead of dividing by zero.
        const double fraction = panelLength > 0.0 ? std::clamp(wanted / panelLength, 0.0, 1.0) : 0.0;
        double t = low + (high - low) * fraction;
        for (int step = 0; step < 40; ++step) {
            const double error = segment.ArcLength(panel.startT, t) - wanted;
            if (std::abs(error) < 1e-7) break;
            // The sign tells on which side of the answer t lies, so the bracket keeps closing
            // round it.
            if (error < 0.0) {
                low = t;
            } else {
                high = t;
            }
            const double speed = glm::length(segment.Derivative(t));
            // Speed is the derivative of arc length, so this is Newton's step. At zero speed it
            // yields low, which fails the strict test below and leads to halving the bracket.
            const double next = speed > 0.0 ? t - error / speed : low;
            t = next > low && next < high ? next : 0.5 * (low + high);
        }
        return {panel.segment, t};
    }

private:
    struct Panel {
        double startDistance;
        double startT;
        double endT;
        std::uint32_t segment;
    };

    std::vector<CubicBezier> _segments;
    std::vector<Panel> _panels;
    double _length = 0.0;
};

struct ShippedRoadCase {
    const char* name;
    const char* level;
};

class ShippedRoadLocate : public ::testing::TestWithParam<ShippedRoadCase> {};

// Thousands of distances spread along the road, and every panel's start with its neighbouring
// doubles, where a lookup that picks the panel before or after would show.
TEST_P(ShippedRoadLocate, LandsBitForBitWhereThePlainSearchDoes) {
    const std::vector<CubicBezier> segments = ShippedRoad(GetParam().level);
    ASSERT_FALSE(segments.empty());
    const ArcLengthSpline spline(segments);
    const PlainLocator plain(segments);

    std::vector<double> distances;
    constexpr int kSpread = 4000;
    // The 0.37 offset keeps both ends out of the spread; the start comes in with the first panel
    // and the end is added last.
    for (int i = 0; i < kSpread; ++i) distances.push_back(spline.Length() * (i + 0.37) / kSpread);
    for (const double start : plain.PanelStarts()) {
        distances.push_back(start);
        distances.push_back(std::nextafter(start, 0.0));
        distances.push_back(std::nextafter(start, std::numeric_limits<double>::infinity()));
    }
    distances.push_back(spline.Length());

    for (const double distance : distances) {
        if (distance < 0.0 || distance > spline.Length()) continue;
        const SplineLocation expected = plain.Locate(distance);
        const SplineLocation located = spline.Locate(distance);
        ASSERT_EQ(located.segment, expected.segment) << "at " << distance;
        // Comparing bits also tells 0.0 from -0.0, which are equal as doubles.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(located.t), std::bit_cast<std::uint64_t>(expected.t))
            << "at " << distance << ": t " << located.t << " instead of " << expected.t;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedRoadLocate,
                         ::testing::Values(ShippedRoadCase{"StandardLevel", "level_1"},
                                           ShippedRoadCase{"HillsAndBends", "level_13"}),
                         testing_support::CaseName{});

}  // namespace
}  // namespace bezier
