#pragma once
// Frame-time statistics for the run report.

#include <cstddef>
#include <vector>

namespace lr {

/// Collects the CPU time of each frame of the loop (milliseconds).
class FrameStats {
  public:
    FrameStats() { samples_.reserve(1 << 16); }
    void Add(double ms) { samples_.push_back(ms); }
    size_t Count() const { return samples_.size(); }
    /// The q-quantile (0..1) of the samples; 0 when there are none.
    double Quantile(double q) const;
    double Max() const;

  private:
    std::vector<double> samples_;
};

/// Peak resident memory of this process in megabytes (0 when unknown).
double PeakRssMegabytes();

}  // namespace lr
