// Frame-time quantiles from the fixed-size histogram against the exact sorted samples.

#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace lr {
namespace {

double ExactQuantile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(std::llround(q * static_cast<double>(samples.size() - 1)))];
}

TEST(FrameStats, QuantilesStayWithinOnePercentOfTheSortedSamples) {
    std::mt19937 random(7);
    // Mostly quick frames with rare long stalls, as a run has them.
    std::lognormal_distribution<double> quick(std::log(0.2), 0.3);
    std::uniform_real_distribution<double> stall(20, 400);
    std::vector<double> samples;
    FrameStats stats;
    for (int i = 0; i < 200000; ++i) {
        double ms = i % 97 == 0 ? stall(random) : quick(random);
        samples.push_back(ms);
        stats.Add(ms);
    }
    EXPECT_EQ(stats.Count(), samples.size());
    for (double q : {0.0, 0.5, 0.9, 0.99, 0.999, 1.0}) {
        double exact = ExactQuantile(samples, q);
        EXPECT_NEAR(stats.Quantile(q), exact, exact * 0.01) << q;
    }
    EXPECT_EQ(stats.Max(), *std::max_element(samples.begin(), samples.end()));
}

TEST(FrameStats, EmptyTinyHugeAndBrokenSamples) {
    FrameStats stats;
    EXPECT_EQ(stats.Quantile(0.5), 0);
    EXPECT_EQ(stats.Max(), 0);

    stats.Add(0);
    stats.Add(-3);
    stats.Add(std::nan(""));
    EXPECT_EQ(stats.Quantile(1), 0);  // all three count as zero-length frames

    stats.Add(1e9);  // beyond the last bucket: the quantile never exceeds the true maximum
    EXPECT_EQ(stats.Max(), 1e9);
    EXPECT_LE(stats.Quantile(1), 1e9);
    EXPECT_GE(stats.Quantile(1), 1e5);
    EXPECT_EQ(stats.Quantile(0.5), 0);
}

}  // namespace
}  // namespace lr
