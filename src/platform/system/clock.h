#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace lr {

/// Source of time: a millisecond tick counter, the current UTC moment and the local UTC offset.
/// Game code reaches it through Clock::Instance(); tests inject a FakeClock with Override.
class Clock {
  public:
    virtual ~Clock();

    /// Monotonic milliseconds since an arbitrary start; never goes backwards.
    virtual int64_t TickMilliseconds() const = 0;
    /// The present moment, seconds since 1970-01-01 00:00:00 UTC (may jump if the user sets
    /// the device clock).
    virtual int64_t NowUtcSeconds() const = 0;
    /// Local time minus UTC, in seconds, in force at `utcSeconds` (daylight saving included).
    virtual int UtcOffsetSecondsAt(int64_t utcSeconds) const = 0;

    /// The published clock: the override if one is set, else the process's SystemClock.
    static Clock& Instance();
    /// Publishes `clock` (borrowed; it must outlive its publication). nullptr restores the
    /// system clock. Call from the frame-loop thread, or from a test before anything reads it.
    static void Override(Clock* clock);
};

/// The machine's clocks: steady_clock ticks, time(), and the zone from TZ or /etc/localtime
/// (re-read when TZ changes, so a zone change at run time takes effect).
class SystemClock final : public Clock {
  public:
    int64_t TickMilliseconds() const override;
    int64_t NowUtcSeconds() const override;
    int UtcOffsetSecondsAt(int64_t utcSeconds) const override;
};

/// A clock that moves only when told to. Starts at tick 0, the given UTC moment and offset.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(int64_t nowUtcSeconds = 0, int utcOffsetSeconds = 0);

    int64_t TickMilliseconds() const override { return tickMilliseconds_; }
    int64_t NowUtcSeconds() const override;
    int UtcOffsetSecondsAt(int64_t utcSeconds) const override;

    /// Sets the tick counter (only; the UTC moment is unchanged).
    void SetTickMilliseconds(int64_t milliseconds) { tickMilliseconds_ = milliseconds; }
    /// Sets the UTC moment (only; the tick counter is unchanged), like setting the device clock.
    void SetNowUtcSeconds(int64_t utcSeconds) { nowUtcMilliseconds_ = utcSeconds * 1000; }
    /// Uses one fixed offset for every moment; replaces any offset function.
    void SetUtcOffsetSeconds(int offsetSeconds);
    /// Uses `offsetAt(utcSeconds)` as the offset, e.g. to model daylight saving or a zone change.
    /// An empty function falls back to the fixed offset.
    void SetUtcOffsetFunction(std::function<int(int64_t)> offsetAt) {
        offsetAt_ = std::move(offsetAt);
    }
    /// Moves both the tick counter and the UTC moment forward by `milliseconds`.
    void Advance(int64_t milliseconds);

  private:
    int64_t tickMilliseconds_ = 0;
    int64_t nowUtcMilliseconds_;
    int fixedOffsetSeconds_;
    std::function<int(int64_t)> offsetAt_;
};

/// A wall-clock reading: year (e.g. 2024), month 1-12, day 1-31, hour 0-23, minute, second 0-59.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

/// The local wall-clock reading at `utcSeconds`, using the clock's offset in force then.
LocalDateTime ToLocal(int64_t utcSeconds, const Clock& clock = Clock::Instance());

/// The UTC moment (seconds since the epoch) at which the local wall clock reads `local`.
/// Out-of-range fields carry over (second 60 is the next minute, month 13 next January). A reading
/// skipped by a forward clock change is taken with the offset before the change (02:30 on a
/// spring-forward night becomes 03:30 summer time); a reading that occurs twice maps to the
/// earlier.
int64_t FromLocal(const LocalDateTime& local, const Clock& clock = Clock::Instance());

/// Zone-free calendar arithmetic (proleptic Gregorian): seconds since 1970-01-01 00:00:00 of
/// `dateTime` read as if it were UTC. Fields outside their ranges carry over.
int64_t CivilToSeconds(const LocalDateTime& dateTime);

/// The inverse of CivilToSeconds: the calendar reading `seconds` after 1970-01-01 00:00:00.
LocalDateTime SecondsToCivil(int64_t seconds);

}  // namespace lr
