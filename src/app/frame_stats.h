#pragma once
// Frame-time statistics for the run report, in fixed memory however long the run.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lr {

/// Collects the time of each frame of the loop (milliseconds) in a logarithmic histogram: 1%
/// wide buckets from 1 µs to 100 s, so a quantile reads within 1% of the true sample, and the
/// memory never grows with the number of frames. The maximum is kept exactly.
class FrameStats {
  public:
    /// Adds one frame time; negative or non-finite times count as 0.
    void Add(double ms);
    uint64_t Count() const { return count_; }
    /// The q-quantile (0..1) of the samples, within 1%; 0 when there are none.
    double Quantile(double q) const;
    /// The largest sample exactly; 0 when there are none.
    double Max() const { return max_; }

  private:
    static constexpr double kLowestMs = 0.001;
    static constexpr double kGrowth = 1.01;
    // ln(100000 ms / 0.001 ms) / ln(1.01), plus the bucket below the lowest edge.
    static constexpr size_t kBuckets = 1853;

    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double max_ = 0;
};

/// Peak resident memory of this process in megabytes (0 when unknown).
double PeakRssMegabytes();

}  // namespace lr
