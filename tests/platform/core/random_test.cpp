// The shared random generator's ranges and seeding.

#include "platform/core/random.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    Random r(1);
    bool seen[3] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // With 2^24 + 1 equally likely steps, the ends come out about once in 16 million draws;
    // scan a seeded stream long enough to see both.
    Random r(7);
    bool low = false, high = false;
    for (int i = 0; i < 80'000'000 && !(low && high); ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low |= v == 0.0f;
        high |= v == 1.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(5.0f, 10.0f);
        ASSERT_GE(v, 5.0f);
        ASSERT_LE(v, 10.0f);
    }
}

TEST(Random, EqualSeedsGiveEqualSequences) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace lr
