/*
 * Checks how Curve is built and evaluated. TwoPieceCurve takes its keys from two known cubics,
 * PieceA and PieceB, which then serve as the exact answer inside the keys and at the clamped ends.
 * The remaining tests cover curves with no key or one, the slopes that Linear derives, and the key
 * times that construction must refuse.
 */
#include "engine/math/Curve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

using ::testing::HasSubstr;

// Two cubic pieces that meet at t = 1 with different slopes, on segments of different lengths:
// a Hermite curve through their values and slopes must reproduce them exactly.
float PieceA(float t) { return 0.5f * t * t * t - 2.0f * t * t + t + 1.0f; }  // on [0, 1]
// Starts at 0.5 because PieceA(1) = 0.5 - 2 + 1 + 1 = 0.5. The slopes differ there: PieceA arrives
// with -1.5 and this piece leaves with 3.
float PieceB(float t) {                                                       // on [1, 3]
    const float u = t - 1.0f;
    return 0.5f + 3.0f * u - u * u + 0.25f * u * u * u;
}

// A key holds time, value, in-tangent and out-tangent, the tangents being slopes per unit of time.
// The last in-tangent is the slope of PieceB at t = 3: 3 - 2 * 2 + 0.75 * 4 = 2. The second
// segment is 2 long, so an evaluation that did not scale tangents by segment length would miss
// PieceB.
Curve TwoPieceCurve() {
    // The first key's in-tangent and the last key's out-tangent are never used.
    return Curve({{0.0f, PieceA(0.0f), 7.0f, 1.0f},
                  {1.0f, PieceA(1.0f), -1.5f, 3.0f},
                  {3.0f, PieceB(3.0f), 2.0f, -9.0f}});
}

TEST(Curve, HermiteReproducesTheCubicOfItsValuesAndTangents) {
    const Curve curve = TwoPieceCurve();
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(curve.Evaluate(t), PieceA(t), 1e-5f) << t;
    // t = 1 is in both loops, since the shared key belongs to both pieces.
    for (float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f})
        EXPECT_NEAR(curve.Evaluate(t), PieceB(t), 1e-5f) << t;
}

TEST(Curve, ClampsToTheEndValuesOutsideTheKeys) {
    const Curve curve = TwoPieceCurve();
    EXPECT_EQ(curve.Evaluate(-5.0f), PieceA(0.0f));
    EXPECT_EQ(curve.Evaluate(10.0f), PieceB(3.0f));
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), PieceB(3.0f));
    // NaN compares false with every key time, so it needs a defined outcome: the first key's
    // value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), PieceA(0.0f));
}

TEST(Curve, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
    // The tangents 4 and -4 would show up as a slope if the curve were extended past its key.
    const Curve oneKey({{5.0f, 2.5f, 4.0f, -4.0f}});
    for (float t : {-1.0f, 5.0f, 12.0f}) {
        EXPECT_EQ(oneKey.Evaluate(t), 2.5f) << t;
        EXPECT_EQ(Curve::Constant(-3.0f).Evaluate(t), -3.0f) << t;
    }
}

TEST(Curve, LinearIsPiecewiseStraight) {
    // The slopes are 2 and -1, so time 2.5 gives 2 - 1.5 = 0.5.
    const Curve curve = Curve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 0.0f}});
    struct Case {
        float time, value;
    };
    for (const Case& c :
         {Case{0.5f, 1.0f}, {0.25f, 0.5f}, {1.0f, 2.0f}, {2.0f, 1.0f}, {2.5f, 0.5f}}) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;
    }
    // The end keys carry the slope of their only segment on both sides.
    EXPECT_EQ(curve.Keys().front().inTangent, 2.0f);
    EXPECT_EQ(curve.Keys().back().outTangent, -1.0f);
}

TEST(Curve, RejectsKeysThatAreNotStrictlyIncreasingInTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lone NaN has no neighbour to be compared with, so checking pairs of keys is not enough
    // to refuse it.
    const std::vector<std::vector<float>> badTimes = {
        {0.0f, 0.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, nan}, {nan}};
    for (const std::vector<float>& times : badTimes) {
        std::vector<Keyframe> keys;
        std::vector<std::pair<float, float>> points;
        for (float t : times) {
            keys.push_back({t, 1.0f, 0.0f, 0.0f});
            points.emplace_back(t, 1.0f);
        }
        EXPECT_THROW(Curve{keys}, std::invalid_argument);
        EXPECT_THROW(Curve::Linear(points), std::invalid_argument);
    }
}

TEST(Curve, ErrorNamesTheOffendingKeys) {
    try {
        // Keys are counted from 0 in the message, so the pair at fault is keys 1 and 2.
        Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("key 2 at time 1 does not come after key 1 at time 2"));
    }
}

}  // namespace
}  // namespace engine
