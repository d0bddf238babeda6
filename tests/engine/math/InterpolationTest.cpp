/*
 * Checks the interpolation functions against tables of inputs and expected results. Lerp,
 * InverseLerp and MoveTowards are tested one call at a time. SmoothDamp also reads and updates a
 * velocity passed by reference, so a caller must keep that variable from step to step, as the
 * multi-step test does.
 */
#include "engine/math/Interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/ExpectVector.h"

namespace engine {
namespace {

TEST(Lerp, ClampsItsParameter) {
    struct Case {
        float a, b, t, expected;
    };
    // The ends may descend: from 4 to 2 at 0.25 gives 4 - 2 * 0.25 = 3.5. A t of -1 or 2 gives the
    // nearer end.
    const Case cases[] = {
        {2, 4, 0.5f, 3}, {2, 4, -1, 2}, {2, 4, 2, 4}, {4, 2, 0.25f, 3.5f}, {-1, 1, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(Lerp, VectorsAndColoursClampPerComponent) {
    const Vector3 from{0, 2, -4};
    const Vector3 to{4, 2, 4};
    // Each component moves by a quarter of its own distance: 0 + 1, 2 + 0 and -4 + 2.
    ExpectNear(Lerp(from, to, 0.25f), {1, 2, -2});
    ExpectNear(Lerp(from, to, 3.0f), to);
    ExpectNear(Lerp(from, to, -3.0f), from);

    const Color black{0, 0, 0, 0};
    const Color white{1, 1, 1, 1};
    EXPECT_EQ(Lerp(black, white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Lerp(black, white, 7.0f), white);
    EXPECT_EQ(Lerp(black, white, -7.0f), black);
}

TEST(InverseLerp, IsClampedAndZeroForAnEmptyRange) {
    struct Case {
        float a, b, value, expected;
    };
    // For the descending range, (3.5 - 4) / (2 - 4) = 0.25. When both ends are 3 that division has
    // a zero divisor, so the result is fixed at 0, even for a value of 10.
    const Case cases[] = {
        {2, 4, 3, 0.5f},     {2, 4, 5, 1}, {2, 4, 1, 0},
        {4, 2, 3.5f, 0.25f}, {3, 3, 3, 0}, {3, 3, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.value), c.expected)
            << c.a << " " << c.b << " " << c.value;
    }
}

TEST(MoveTowards, StepsByAtMostMaxDeltaAndLandsOnTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // maxDelta is a distance without direction: from 10 towards 0 by 3 gives 7. A step of 20 over
    // a distance of 10 stops at 10.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {9.5f, 10, 0.5f, 10}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(SmoothDamp, FollowsTheCriticallyDampedSteps) {
    // Reference values worked out by hand from the smoothing formula, in double precision.
    struct Step {
        float value, velocity;
    };
    struct Run {
        float start, target, smoothTime, deltaTime;
        std::vector<Step> steps;
    };
    // One run rises and the other falls, with different smoothing times and frame lengths.
    const Run runs[] = {
        {0, 10, 1.0f, 0.1f,
         {{0.1726341f, 3.2757886f}, {0.6105577f, 5.3653956f}, {1.2120490f, 6.5909633f}}},
        {10, 4, 0.5f, 1.0f / 60.0f, {{9.9876339f, -1.4969085f}, {9.9519522f, -2.8009187f}}},
    };
    for (const Run& run : runs) {
        float value = run.start;
        // Each run starts at rest. Value and velocity then carry over from step to step, so an
        // error in either one also spoils the steps after it.
        float velocity = 0.0f;
        for (const Step& expected : run.steps) {
            value = SmoothDamp(value, run.target, velocity, run.smoothTime, run.deltaTime);
            EXPECT_NEAR(value, expected.value, 1e-5f) << run.start << " -> " << run.target;
            EXPECT_NEAR(velocity, expected.velocity, 1e-5f) << run.start << " -> " << run.target;
        }
    }
}

TEST(SmoothDamp, StopsOnTheTargetInsteadOfPassingIt) {
    struct Case {
        float current, target, velocity, expected, expectedVelocity;
    };
    // Stopping on the target also clears the velocity; otherwise the next step would carry the
    // value past it.
    const Case cases[] = {
        {0, 1, 100, 1, 0},   // rising past the target
        {1, 0, -100, 0, 0},  // falling past the target
        {5, 5, 0, 5, 0},     // already there
        {5, 5, -3, 5, 0},    // at the target and moving down counts as passing it
        // At the target and moving up is not yet past it: the value overshoots and comes back.
        {5, 5, 3, 5.2456841f, 1.9654732f},
    };
    for (const Case& c : cases) {
        // SmoothDamp writes to its velocity argument, so it gets a copy of the const case.
        float velocity = c.velocity;
        EXPECT_NEAR(SmoothDamp(c.current, c.target, velocity, 1.0f, 0.1f), c.expected, 1e-5f)
            << c.current << " -> " << c.target << " at " << c.velocity;
        EXPECT_NEAR(velocity, c.expectedVelocity, 1e-5f);
    }
}

TEST(SmoothDamp, ZeroStepLeavesValueAndVelocity) {
    // A step of 0 is where dividing by deltaTime breaks down. Nothing may move, and the velocity
    // of 2 must survive for the next step that has a length.
    float velocity = 2.0f;
    EXPECT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 1.0f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

}  // namespace
}  // namespace engine
