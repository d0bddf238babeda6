#include "bezier/ArcLengthSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/NamedCases.h"

namespace bezier {
namespace {

using testing_support::PrintTo;

struct WalkCase {
    const char* name;
    std::vector<CubicBezier> segments;
    std::vector<double> steps;  // repeated until the walk reaches the end
};

class ArcLengthWalk : public ::testing::TestWithParam<WalkCase> {};

// A walk predicts each location from the last one; wherever it lands, it must agree with a
// solve from scratch to well within a micrometre and name the same segment.
TEST_P(ArcLengthWalk, LandsWhereLocateDoes) {
    const ArcLengthSpline spline(GetParam().segments);
    ArcLengthSpline::Walk walk(spline);
    const std::vector<double>& steps = GetParam().steps;
    double distance = 0.0;
    for (std::size_t i = 0;; ++i) {
        SCOPED_TRACE("at " + std::to_string(distance));
        const SplineLocation walked = walk.Next(distance);
        const SplineLocation located = spline.Locate(distance);
        ASSERT_EQ(walked.segment, located.segment);
        ASSERT_LT(glm::distance(spline.Position(walked), spline.Position(located)), 1e-6);
        if (distance == spline.Length()) break;
        distance = std::min(spline.Length(), distance + steps[i % steps.size()]);
    }
}

const glm::dvec3 kOrigin{0.0};

INSTANTIATE_TEST_SUITE_P(
    Paths, ArcLengthWalk,
    ::testing::Values(
        WalkCase{"Straight", {{kOrigin, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}}, {0.5}},
        // Handles of very different lengths sweep the curve at a speed that changes fast.
        WalkCase{"UnevenHandlesAcrossSegments",
                 {{kOrigin, {0, 0, 2}, {30, 5, 40}, {40, 5, 60}},
                  {{40, 5, 60}, {50, 5, 80}, {0, 0, 82}, {-20, 0, 100}}},
                 {0.5}},
        // Speed zero at both ends of a segment: the steps there fall back to solving from scratch.
        WalkCase{"CuspsAtTheAnchors",
                 {{kOrigin, kOrigin, {20, 0, 20}, {20, 0, 20}}, {{20, 0, 20}, {20, 0, 20}, {20, 0, 40}, {0, 0, 40}}},
                 {0.5}},
        // Steps of nothing, a hair, and longer than a panel.
        WalkCase{"UnevenSteps", {{kOrigin, {0, 0, 40}, {40, 0, 40}, {40, 0, 80}}}, {0.0, 1e-9, 0.5, 3.7, 0.013}}),
    testing_support::CaseName{});

}  // namespace
}  // namespace bezier
