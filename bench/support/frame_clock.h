#pragma once
// A tick clock that moves with the frames, so a benchmark's traffic repeats run to run.

#include <cstdint>

#include "platform/system/clock.h"

namespace lr::bench {

/// The game re-seeds its traffic picks from the tick clock; published in place of the system
/// clock for the benchmark's life, this clock moves 16 ms per Advance() and nothing else, so
/// every run of a benchmark sees the same road. Wall-clock dates stay fixed.
class FrameClock final : public Clock {
  public:
    FrameClock() { Clock::Override(this); }
    ~FrameClock() override { Clock::Override(nullptr); }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    /// One frame of ticks.
    void Advance() { ticks_ += 16; }

    int64_t TickMilliseconds() const override { return ticks_; }
    int64_t NowUtcSeconds() const override { return 1798000000; }  // 2026-12-23
    int UtcOffsetSecondsAt(int64_t) const override { return 0; }

  private:
    int64_t ticks_ = 1;
};

}  // namespace lr::bench
