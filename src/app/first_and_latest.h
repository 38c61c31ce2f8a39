#pragma once
// A list for the run report that keeps its memory bounded however long the run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lr {

/// Keeps the first `first` items added and the latest `latest` ones; the items between them
/// are dropped and counted. Until `first + latest` items have come, nothing is dropped.
template <typename T>
class FirstAndLatest {
  public:
    FirstAndLatest(size_t first, size_t latest) : firstLimit_(first), latestLimit_(latest) {}

    void Add(const T& item) {
        if (first_.size() < firstLimit_) {
            first_.push_back(item);
        } else if (latestLimit_ == 0) {
            ++dropped_;
        } else if (latest_.size() < latestLimit_) {
            latest_.push_back(item);
        } else {
            // The ring is full: its oldest item makes way.
            latest_[oldest_] = item;
            oldest_ = (oldest_ + 1) % latestLimit_;
            ++dropped_;
        }
    }

    /// Calls `visit` on every item kept, in the order they were added.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const T& item : first_) visit(item);
        for (size_t i = 0; i < latest_.size(); ++i) visit(latest_[(oldest_ + i) % latest_.size()]);
    }

    size_t Kept() const { return first_.size() + latest_.size(); }
    /// Items added but no longer kept.
    uint64_t Dropped() const { return dropped_; }

  private:
    size_t firstLimit_;
    size_t latestLimit_;
    std::vector<T> first_;
    std::vector<T> latest_;  // a ring once full; `oldest_` is where it starts
    size_t oldest_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace lr
