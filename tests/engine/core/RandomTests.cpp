/*
 * Draws from seeded Random objects to check the limits of Range and the repeatability of its
 * sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, IntRangeExcludesItsUpperBoundAndFloatRangeStaysWithinBoth) {
    Random random(7);
    std::set<int> seen;
    // With five possible ints, 2000 draws make a missing one practically impossible, so the exact
    // set can be demanded below.
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.Range(-2, 3));
        const float f = random.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_EQ(random.Range(4, 1), 4);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // One unequal draw is enough, as two seeds may agree on single values.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
