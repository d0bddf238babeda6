/*
 * Feeds one frame length at a time to Time::BeginFrame and reads four clocks back, showing that
 * the limits apply before the time scale does.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"

using engine::Time;

namespace {

TEST(TimeTest, AFrameLongerThanTheCapCountsAsTheCapOnEveryClock) {
    struct Case {
        float realSeconds;
        float expectedUnscaled;
    };
    const Case cases[] = {{1.0f / 60, 1.0f / 60}, {Time::kMaxRealDeltaTime, Time::kMaxRealDeltaTime},
                          {2.0f, Time::kMaxRealDeltaTime}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        // With a new Time and a single frame, both running totals must equal that frame's step.
        Time time;
        // A scale other than 1 keeps the scaled and unscaled clocks apart.
        time.SetTimeScale(0.5f);
        time.BeginFrame(c.realSeconds);
        EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), c.expectedUnscaled) << c.realSeconds << " s";
        EXPECT_FLOAT_EQ(time.DeltaTime(), c.expectedUnscaled * 0.5f) << c.realSeconds << " s";
        EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), c.expectedUnscaled) << c.realSeconds << " s";
        EXPECT_DOUBLE_EQ(time.ScaledTime(), c.expectedUnscaled * 0.5f) << c.realSeconds << " s";
    }
}

}  // namespace
