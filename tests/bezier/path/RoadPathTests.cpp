/*
 * Checks RoadPath on roads whose shape or orientation can be worked out independently: quarter
 * circles, straight lines, a swaying road and a 3 km winding one. Each test builds a path from
 * anchors and walks it by distance, comparing what it returns with that answer. The winding road's
 * fixture makes its double-precision reference cubics from the same float-rounded input as the
 * path, so a difference comes from arithmetic, not input. Known geometry is compared within a
 * tolerance, while a cursor lookup must match a plain one exactly.
 */
#include "bezier/RoadPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "bezier/path/RoadPathTestSupport.h"
#include "support/NamedCases.h"

namespace bezier::testing {
namespace {

using testing_support::PrintTo;

using engine::Euler;
using engine::Quaternion;

constexpr float kHalfPi = 0.5f * std::numbers::pi_v<float>;

// The tolerances depend on how much angle one segment covers. A single cubic over 90 degrees
// drifts from its circle by about 0.027 percent of the radius, 0.027 units at radius 100, which
// fits under 0.03; shorter arcs drift far less.
struct QuarterCircleCase {
    const char* name;
    float radius;
    int segments;
    Turn turn;
    float shapeTolerance;      // how far the cubic strays from the circle, in world units
    float directionTolerance;  // and how far its tangent turns from the circle's
};

class QuarterCirclePath : public ::testing::TestWithParam<QuarterCircleCase> {};

TEST_P(QuarterCirclePath, FollowsTheCircleAtItsArcLength) {
    const QuarterCircleCase& c = GetParam();
    const RoadPath path(QuarterCircle(c.radius, c.segments, c.turn));
    const float side = c.turn == Turn::Left ? 1.0f : -1.0f;

    EXPECT_NEAR(path.Length(), kHalfPi * c.radius, c.shapeTolerance);
    constexpr int kSamples = 90;
    for (int i = 0; i <= kSamples; ++i) {
        const float distance = path.Length() * static_cast<float>(i) / kSamples;
        SCOPED_TRACE("distance " + std::to_string(distance));
        const RoadSample sample = path.SampleAtDistance(distance);
        const Vector3 outward = glm::normalize(sample.point);
        // A right turn runs towards -z; multiplying by side mirrors it back, so for both turns the
        // angle grows from 0 to a quarter turn and can be compared with the distance.
        const float angle = std::atan2(side * sample.point.z, sample.point.x);

        EXPECT_NEAR(glm::length(sample.point), c.radius, c.shapeTolerance);
        // Catches a point that is on the circle but too early or late: halfway round radius 100
        // the distance should be near 78.54.
        EXPECT_NEAR(angle * c.radius, distance, c.shapeTolerance);
        EXPECT_NEAR(glm::dot(sample.direction, outward), 0.0f, c.directionTolerance)
            << "the tangent is perpendicular to the radius";
        // The normal is the right-hand side: outward on a left turn, towards the centre on a right turn.
        EXPECT_TRUE(Near(sample.normal, outward * side, c.directionTolerance));
        // With zero tolerance the single-value getters must return the same numbers as the
        // combined sample; Near accepts an error equal to its tolerance.
        EXPECT_TRUE(Near(sample.point, path.GetPointAtDistance(distance), 0.0f));
        EXPECT_TRUE(Near(sample.direction, path.GetDirectionAtDistance(distance), 0.0f));
        EXPECT_TRUE(Near(sample.normal, path.GetNormalAtDistance(distance), 0.0f));
        EXPECT_TRUE(SameRotation(path.GetRotationAtDistance(distance), sample.rotation));
    }
    // Unlike a circle's, a cubic's curvature varies along its length, hence the margin of 5
    // percent.
    EXPECT_NEAR(path.TightestBend().radius, c.radius, 0.05f * c.radius);
    EXPECT_LT(path.TightestBend().segment, static_cast<std::uint32_t>(c.segments));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuarterCirclePath,
    ::testing::Values(QuarterCircleCase{"OneSegmentLeft", 100.0f, 1, Turn::Left, 0.03f, 1.5e-3f},
                      QuarterCircleCase{"OneSegmentRight", 100.0f, 1, Turn::Right, 0.03f, 1.5e-3f},
                      QuarterCircleCase{"FourSegmentsLeft", 250.0f, 4, Turn::Left, 2e-3f, 1e-5f},
                      QuarterCircleCase{"FourSegmentsRight", 250.0f, 4, Turn::Right, 2e-3f, 1e-5f}),
    testing_support::CaseName{});

TEST(RoadPath, DistancesOutsideThePathStopAtItsEnds) {
    constexpr float kRadius = 100.0f;
    const RoadPath path(QuarterCircle(kRadius, 2, Turn::Left));
    const RoadSample start = path.SampleAtDistance(0.0f);
    const RoadSample end = path.SampleAtDistance(path.Length());

    // The ends are pinned to known values first; the table below then only has to show that
    // distances beyond them give the same values.
    EXPECT_TRUE(Near(start.point, {kRadius, 0.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(start.direction, engine::Vectors::Forward, 1e-5f));
    EXPECT_TRUE(Near(start.normal, engine::Vectors::Right, 1e-5f));
    EXPECT_TRUE(Near(end.point, {0.0f, 0.0f, kRadius}, 1e-3f));
    EXPECT_TRUE(Near(end.direction, {-1.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(end.normal, engine::Vectors::Forward, 1e-5f));

    // NaN compares false with everything, so it can slip through a clamp made of plain
    // comparisons; here it must land on the start.
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float distance;
        const RoadSample& expected;
    } cases[] = {
        {-0.5f, start},  {-1e6f, start}, {-infinity, start}, {std::numeric_limits<float>::quiet_NaN(), start},
        {path.Length() + 0.5f, end},     {1e6f, end},        {infinity, end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        EXPECT_TRUE(Near(path.GetPointAtDistance(c.distance), c.expected.point, 0.0f));
        EXPECT_TRUE(Near(path.GetDirectionAtDistance(c.distance), c.expected.direction, 0.0f));
        EXPECT_TRUE(Near(path.GetNormalAtDistance(c.distance), c.expected.normal, 0.0f));
        EXPECT_TRUE(SameRotation(path.GetRotationAtDistance(c.distance), c.expected.rotation));
    }
}

// The anchors carry no handles, so the shape between them is left to the path. The uneven ones, 5,
// 55 and 1 apart, would expose a lookup that spread distance evenly over segments.
TEST(RoadPath, StraightPathsAreSampledLinearly) {
    const struct {
        const char* name;
        std::vector<Vector3> anchors;
    } cases[] = {
        {"flat along x", {{0, 0, 0}, {100, 0, 0}}},
        {"climbing", {{5, 1, -3}, {35, 11, 37}}},
        {"unevenly spaced anchors in a line", {{0, 0, 0}, {0, 0, 5}, {0, 0, 60}, {0, 0, 61}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadPathDescription description;
        for (const Vector3& position : c.anchors) description.anchors.push_back(Anchor(position));
        const RoadPath path(description);
        const Vector3 from = c.anchors.front();
        const Vector3 along = c.anchors.back() - from;
        const Vector3 direction = glm::normalize(along);
        // The right-hand side stays horizontal on a climb too. The climbing road runs along (30,
        // 10, 40), which gives (0.8, 0, -0.6).
        const Vector3 right = glm::normalize(Vector3(direction.z, 0.0f, -direction.x));

        EXPECT_NEAR(path.Length(), glm::length(along), 1e-4f);
        for (float distance = 0.0f; distance <= path.Length(); distance += 0.37f) {
            EXPECT_TRUE(Near(path.GetPointAtDistance(distance), from + direction * distance, 1e-4f));
            EXPECT_TRUE(Near(path.GetDirectionAtDistance(distance), direction, 1e-5f));
            EXPECT_TRUE(Near(path.GetNormalAtDistance(distance), right, 1e-5f));
        }
        EXPECT_GT(path.TightestBend().radius, 1e4f) << "a straight road does not bend";
    }
}

// How each use of the path's rotation is composed: the car the player drives and same-direction
// traffic, oncoming traffic, and the finish object that faces the arriving player.
struct Composition {
    const char* name;
    Quaternion turn;
    float nose;  // +1 along the direction of travel, -1 against it
};

// Each turn acts in the rotation's own frame, where Up points to the road's right and Forward
// along the road. The first brings the model's Up onto the surface's up and keeps its nose
// forward; the other two also reverse the nose.
const Composition kCompositions[] = {
    {"same direction", Euler(0.0f, 0.0f, 90.0f), 1.0f},
    {"oncoming", Euler(0.0f, 180.0f, 270.0f), -1.0f},
    {"finish", Euler(180.0f, 0.0f, 90.0f), -1.0f},
};

TEST(RoadPath, RotationsStandCarsUprightAlongTheRoad) {
    const struct {
        const char* name;
        float rise;  // height gained per anchor
    } roads[] = {{"flat", 0.0f}, {"climbing", 6.0f}};
    for (const auto& road : roads) {
        RoadPathDescription description;
        const float sway[] = {0.0f, 25.0f, -25.0f, 10.0f, 0.0f};
        for (int i = 0; i < 5; ++i) {
            description.anchors.push_back(Anchor({sway[i], road.rise * static_cast<float>(i), 50.0f * static_cast<float>(i)}));
        }
        const RoadPath path(description);
        for (float distance = 0.0f; distance <= path.Length(); distance += 7.0f) {
            const RoadSample sample = path.SampleAtDistance(distance);
            // Travel crossed with the right-hand side gives the road's up: heading +z with +x on
            // the right yields +y.
            const Vector3 surfaceUp = glm::normalize(glm::cross(sample.direction, sample.normal));
            SCOPED_TRACE(std::string(road.name) + " road at " + std::to_string(distance));
            // A normal on the left would point this down and make the checks below meaningless, so
            // the test stops here.
            ASSERT_GT(surfaceUp.y, 0.0f);
            if (road.rise == 0.0f) {
                EXPECT_TRUE(Near(surfaceUp, engine::Vectors::Up, 1e-5f));
            }
            EXPECT_TRUE(Near(sample.rotation * engine::Vectors::Forward, sample.direction, 1e-5f));
            // The rotation's Up axis carries the road's right, not its up, so a model given this
            // rotation alone would lie on its side.
            EXPECT_TRUE(Near(sample.rotation * engine::Vectors::Up, sample.normal, 1e-5f));

            for (const Composition& composition : kCompositions) {
                SCOPED_TRACE(composition.name);
                // The turn stands on the right so that it applies to the model first; swapped, it
                // would turn about world axes.
                const Quaternion body = sample.rotation * composition.turn;
                EXPECT_TRUE(Near(body * engine::Vectors::Up, surfaceUp, 1e-5f));
                EXPECT_TRUE(Near(body * engine::Vectors::Forward, sample.direction * composition.nose, 1e-5f));
                // A rotation keeps handedness, so the car's right side follows its nose.
                EXPECT_TRUE(Near(body * engine::Vectors::Right, sample.normal * composition.nose, 1e-5f));
            }
        }
    }
}

// A 3 km road winding left and right and up and down, with explicit handles so the test can
// evaluate the same curve on its own and measure its true arc length.
class LongWindingRoad : public ::testing::Test {
protected:
    static constexpr int kAnchors = 31;
    static constexpr double kSpacing = 100.0;
    static constexpr double kHandle = 35.0;

    static glm::dvec3 AnchorAt(double i) { return {40.0 * std::sin(0.7 * i), 8.0 * std::sin(0.3 * i), kSpacing * i}; }
    // The derivative of AnchorAt, normalised: 40 times 0.7 gives 28 and 8 times 0.3 gives 2.4.
    // Change the two together, or the handles no longer follow the winding.
    static glm::dvec3 HeadingAt(double i) {
        return glm::normalize(glm::dvec3(28.0 * std::cos(0.7 * i), 2.4 * std::cos(0.3 * i), kSpacing));
    }

    // One segment evaluated in double straight from the Bernstein form, sharing no code with the
    // path under test.
    struct Cubic {
        glm::dvec3 p0, p1, p2, p3;
        [[nodiscard]] glm::dvec3 At(double t) const {
            const double u = 1.0 - t;
            return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
        }
        [[nodiscard]] double Speed(double t) const {
            const double u = 1.0 - t;
            return glm::length(3.0 * u * u * (p1 - p0) + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (p3 - p2));
        }
        // Composite Simpson: a different rule from the path's own, fine enough to be exact here.
        [[nodiscard]] double Length(double to) const {
            // Simpson's rule needs an even count, as its weights run 1, 4, 2, 4 and so on to 4, 1.
            constexpr int kIntervals = 2000;
            const double h = to / kIntervals;
            double sum = Speed(0.0) + Speed(to);
            for (int k = 1; k < kIntervals; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * Speed(h * k);
            return sum * h / 3.0;
        }
    };

    void SetUp() override {
        RoadPathDescription description;
        for (int i = 0; i < kAnchors; ++i) {
            // One vector serves both handles, negated for the incoming one, so the direction is
            // continuous across each anchor.
            const Vector3 handle(HeadingAt(i) * kHandle);
            description.anchors.push_back(Anchor(Vector3(AnchorAt(i)), -handle, handle));
        }
        for (int i = 0; i + 1 < kAnchors; ++i) {
            // Rounded to float and widened again, because the path receives floats; unrounded
            // points would add an input error to the comparison.
            const glm::dvec3 from = glm::dvec3(Vector3(AnchorAt(i)));
            const glm::dvec3 to = glm::dvec3(Vector3(AnchorAt(i + 1)));
            _cubics.push_back({from, from + glm::dvec3(Vector3(HeadingAt(i) * kHandle)),
                               to - glm::dvec3(Vector3(HeadingAt(i + 1) * kHandle)), to});
        }
        _path.emplace(description);
    }

    std::vector<Cubic> _cubics;
    std::optional<RoadPath> _path;
};

TEST_F(LongWindingRoad, EqualDistancesCoverEqualLengthsWithinOneCentimetre) {
    constexpr float kCentimetre = 0.01f;
    double start = 0.0;
    for (const Cubic& cubic : _cubics) {
        // The parameter is not proportional to distance, so the path has to invert the arc length
        // to land on these points. The value 1.0 tests the joints between segments.
        for (const double t : {0.1, 0.35, 0.5, 0.8, 1.0}) {
            const double distance = start + cubic.Length(t);
            SCOPED_TRACE("true distance " + std::to_string(distance));
            EXPECT_TRUE(Near(_path->GetPointAtDistance(static_cast<float>(distance)), Vector3(cubic.At(t)), kCentimetre));
        }
        start += cubic.Length(1.0);
    }
    ASSERT_GT(start, 3000.0);
    EXPECT_NEAR(_path->Length(), start, kCentimetre);

    // Neighbouring samples a metre apart are a metre apart (a chord this short is its arc, and a
    // millimetre is what float positions 3 km out still resolve).
    Vector3 previous = _path->GetPointAtDistance(0.0f);
    for (int metre = 1; metre <= static_cast<int>(_path->Length()); ++metre) {
        const Vector3 point = _path->GetPointAtDistance(static_cast<float>(metre));
        ASSERT_NEAR(glm::distance(point, previous), 1.0f, 1e-3f) << "at " << metre;
        previous = point;
    }
}

TEST_F(LongWindingRoad, ACursorGivesTheSamplesALookupGives) {
    // The cursor comes by reference, so what one call leaves in it is carried into the next.
    // Comparison is exact, since a cursor may save work but not alter a result.
    const auto expectSameSample = [](const RoadPath& path, float distance, ArcLengthSpline::Cursor& cursor) {
        SCOPED_TRACE("distance " + std::to_string(distance));
        const RoadSample looked = path.SampleAtDistance(distance);
        const RoadSample followed = path.SampleAtDistance(distance, cursor);
        EXPECT_EQ(followed.point, looked.point);
        EXPECT_EQ(followed.direction, looked.direction);
        EXPECT_EQ(followed.normal, looked.normal);
        EXPECT_EQ(followed.rotation, looked.rotation);
    };
    const float length = _path->Length();
    ArcLengthSpline::Cursor cursor;
    // Driving on in frame-sized steps either way, across panels and segments, then jumps far
    // along, past the ends and back.
    for (float distance = 1000.0f; distance < 1090.0f; distance += 0.37f) expectSameSample(*_path, distance, cursor);
    for (float distance = 1090.0f; distance > 950.0f; distance -= 0.61f) expectSameSample(*_path, distance, cursor);
    // The 1500 after NaN shows that the cursor still works once it has been given a NaN.
    for (const float distance : {2900.0f, 5.0f, 0.0f, -3.0f, length, length + 50.0f, 1500.0f,
                                 std::numeric_limits<float>::quiet_NaN(), 1500.0f}) {
        expectSameSample(*_path, distance, cursor);
    }

    // A cursor last used on another path looks its panel up afresh there, and back.
    const RoadPath other(QuarterCircle(100.0f, 2, Turn::Left));
    // Distance 120 lies on both roads, the shorter being about 157 long, so a panel remembered
    // from the wrong path would give a believable but different point.
    expectSameSample(other, 120.0f, cursor);
    expectSameSample(*_path, 120.0f, cursor);
}

}  // namespace
}  // namespace bezier::testing
