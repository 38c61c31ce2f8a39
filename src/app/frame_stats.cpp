#include "app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

const double kLogGrowth = std::log(1.01);

}  // namespace

void FrameStats::Add(double ms) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    size_t bucket = 0;
    if (ms >= kLowestMs) {
        double index = std::floor(std::log(ms / kLowestMs) / kLogGrowth) + 1;
        bucket = static_cast<size_t>(std::min(index, static_cast<double>(kBuckets - 1)));
    }
    ++buckets_[bucket];
    ++count_;
    max_ = std::max(max_, ms);
}

double FrameStats::Quantile(double q) const {
    if (count_ == 0) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // The same rank the sorted samples would give: the nearest of 0..count-1.
    auto rank = static_cast<uint64_t>(std::llround(q * static_cast<double>(count_ - 1)));
    uint64_t seen = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
        seen += buckets_[b];
        if (seen <= rank) continue;
        if (b == 0) return 0;
        // The geometric middle of the bucket is within half a percent of any sample in it.
        double lower = kLowestMs * std::pow(kGrowth, static_cast<double>(b - 1));
        return std::min(lower * std::sqrt(kGrowth), max_);
    }
    return max_;
}

double PeakRssMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

}  // namespace lr
