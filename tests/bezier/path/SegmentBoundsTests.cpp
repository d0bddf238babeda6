#include "bezier/SegmentBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "bezier/ArcLengthSpline.h"
#include "bezier/PathSegments.h"
#include "bezier/path/RoadPathTestSupport.h"

namespace bezier::testing {
namespace {

const double kSteepestClimb = std::sin(glm::radians(60.0));

struct Extremes {
    double curvature = 0.0;  // of the top view
    double climb = 0.0;      // |sine| of the grade
};

// Densely sampled, as a check of the bounds that does not share their arithmetic.
Extremes Sampled(const CubicBezier& segment) {
    Extremes extremes;
    constexpr int kSamples = 4000;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const glm::dvec3 first = segment.Derivative(t);
        const glm::dvec3 second = segment.SecondDerivative(t);
        const double ground = std::hypot(first.x, first.z);
        const double turn = std::abs(first.x * second.z - first.z * second.x);
        extremes.curvature = std::max(extremes.curvature, turn / (ground * ground * ground));
        extremes.climb = std::max(extremes.climb, std::abs(first.y) / glm::length(first));
    }
    return extremes;
}

TEST(SegmentBounds, HoldTheSegmentsExtremesClosely) {
    const struct {
        const char* name;
        CubicBezier segment;
        bool withinClimb;
    } cases[] = {
        {"gentle arc", {{0, 0, 0}, {0, 0, 30}, {10, 0, 55}, {30, 0, 70}}, true},
        {"S-bend climbing", {{0, 0, 0}, {25, 5, 20}, {-25, 15, 40}, {0, 20, 60}}, true},
        {"tight hairpin", {{0, 0, 0}, {0, 0, 20}, {12, 0, 20}, {12, 0, 0}}, true},
        {"straight", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, true},
        {"steep only in the middle", {{0, 0, 0}, {0, 0, 10}, {0, 40, 10}, {0, 40, 20}}, false},
        {"just under the limit", {{0, 0, 0}, {0, 16.9, 10}, {0, 33.8, 20}, {0, 50.7, 30}}, true},
        {"just over the limit", {{0, 0, 0}, {0, 17.4, 10}, {0, 34.8, 20}, {0, 52.2, 30}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentBounds bounds = BoundSegment(c.segment, kSteepestClimb);
        const Extremes sampled = Sampled(c.segment);
        EXPECT_EQ(bounds.withinClimb, c.withinClimb);
        EXPECT_EQ(sampled.climb <= kSteepestClimb, c.withinClimb) << "the case itself is mislabelled";
        EXPECT_GE(bounds.topViewCurvature, sampled.curvature);
        EXPECT_LE(bounds.topViewCurvature, 1.3 * sampled.curvature + 1e-3);
    }
}

TEST(SegmentBounds, AreUnboundedWhereTheTopViewStops) {
    // Crossed handles: the curve runs forward, stops and runs back over itself.
    const CubicBezier crossed{{0, 0, 0}, {0, 0, 30}, {0, 0, -20}, {0, 0, 10}};
    EXPECT_EQ(BoundSegment(crossed, kSteepestClimb).topViewCurvature, std::numeric_limits<double>::infinity());
    EXPECT_EQ(TopViewAngle({0, 1, 0}, {1, 0, 0}), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(TopViewAngle({1, 5, 0}, {0, -3, 2}), 0.5 * std::numbers::pi, 1e-12);
}

// The path's own verdicts come from the bounds where they settle them and from samples where
// they do not; either way they must be what the samples say. The samples are taken here again
// every half unit, located from scratch.
struct SampledVerdict {
    bool driveable = true;
    double tightestRadius = std::numeric_limits<double>::infinity();
};

SampledVerdict SampleEveryHalfUnit(const RoadPathDescription& description) {
    const ArcLengthSpline spline(BuildPathSegments(description));
    SampledVerdict verdict;
    glm::dvec3 previousRight(0.0);
    glm::dvec3 previousPoint(0.0);
    const int samples = static_cast<int>(std::ceil(spline.Length() / 0.5));
    for (int i = 0; i <= samples; ++i) {
        const SplineLocation at = spline.Locate(std::min(spline.Length(), 0.5 * i));
        const glm::dvec3 direction = spline.Direction(at);
        const glm::dvec3 point = spline.Position(at);
        const glm::dvec3 right = glm::normalize(glm::dvec3(direction.z, 0.0, -direction.x));
        if (std::abs(direction.y) > kSteepestClimb || glm::dot(right, previousRight) < 0.0) {
            verdict.driveable = false;
            return verdict;
        }
        if (i > 0) {
            const double turn = std::abs(std::atan2(previousRight.x * right.z - previousRight.z * right.x,
                                                    glm::dot(previousRight, right)));
            const double chord = std::hypot(point.x - previousPoint.x, point.z - previousPoint.z);
            if (turn > 0.0) verdict.tightestRadius = std::min(verdict.tightestRadius, chord / turn);
        }
        previousRight = right;
        previousPoint = point;
    }
    return verdict;
}

// Roads from gentle to wild: sharp swerves, steep climbs, short segments and authored handles
// that kink the road at an anchor or cross.
RoadPathDescription RandomRoad(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int anchors = 2 + static_cast<int>(unit(random) * 6.0f);
    const float swerve = unit(random) * 60.0f;
    const float climb = unit(random) * 50.0f;
    RoadPathDescription description;
    float z = 0.0f;
    for (int i = 0; i < anchors; ++i) {
        RoadAnchor anchor;
        const float across = swerve * (unit(random) - 0.5f);
        anchor.position = {across, climb * (unit(random) - 0.5f), z};
        // Mostly forward, now and then back against the road.
        const auto handle = [&](float forward) {
            const float sideways = 30.0f * (unit(random) - 0.5f);
            const float up = 10.0f * (unit(random) - 0.5f);
            return Vector3(sideways, up, forward * (20.0f * unit(random) - 2.0f));
        };
        if (unit(random) < 0.3f) anchor.handleOut = handle(1.0f);
        if (unit(random) < 0.3f) anchor.handleIn = handle(-1.0f);
        description.anchors.push_back(anchor);
        z += unit(random) < 0.1f ? 0.4f : 10.0f + unit(random) * 60.0f;
    }
    return description;
}

TEST(RoadPathVerdicts, AgreeWithTheSamplesOnRandomRoads) {
    std::mt19937 random(20261225);
    int refused = 0;
    int accepted = 0;
    for (int road = 0; road < 400; ++road) {
        const RoadPathDescription description = RandomRoad(random);
        SCOPED_TRACE("road " + std::to_string(road));
        std::optional<RoadPath> path;
        try {
            path.emplace(description);
        } catch (const std::invalid_argument&) {
        }
        const SampledVerdict sampled = SampleEveryHalfUnit(description);
        ASSERT_EQ(path.has_value(), sampled.driveable);
        if (!path) {
            ++refused;
            continue;
        }
        ++accepted;
        const float tightest = path->TightestBend().radius;
        // A straight road's radius is the rounding of its measurement.
        if (tightest < 1e6f) {
            EXPECT_NEAR(tightest, sampled.tightestRadius, 1e-4 * tightest);
        }
        // Just above the tightest bend it is found, at it not, whatever the bounds settled.
        ASSERT_TRUE(path->BendTighterThan(std::nextafter(tightest, std::numeric_limits<float>::infinity())));
        EXPECT_FALSE(path->BendTighterThan(tightest).has_value());
    }
    EXPECT_GT(refused, 40);
    EXPECT_GT(accepted, 40);
}

}  // namespace
}  // namespace bezier::testing
