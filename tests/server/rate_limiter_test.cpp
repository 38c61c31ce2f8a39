#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace lr::leaderboard {
namespace {

using Verdict = RateLimiter::Verdict;
using std::chrono::milliseconds;

TEST(RateLimiter, AllowsABurstThenTheAverageRatePerClient) {
    RateLimiter limiter(2, 3);
    const auto start = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", start), Verdict::Allowed);
    EXPECT_EQ(limiter.Take("a", start), Verdict::FirstRefusal);
    EXPECT_EQ(limiter.Take("a", start), Verdict::Refused);
    // Another client has its own bucket.
    EXPECT_EQ(limiter.Take("b", start), Verdict::Allowed);
    // Half a second at 2 per second earns one request back.
    EXPECT_EQ(limiter.Take("a", start + milliseconds(500)), Verdict::Allowed);
    EXPECT_EQ(limiter.Take("a", start + milliseconds(500)), Verdict::FirstRefusal);
}

TEST(RateLimiter, ZeroRateMeansNoLimit) {
    RateLimiter limiter(0, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(limiter.Take("a"), Verdict::Allowed);
}

}  // namespace
}  // namespace lr::leaderboard
