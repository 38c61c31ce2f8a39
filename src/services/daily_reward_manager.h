#pragma once
// The daily reward timer: one stored moment, the next time a free coin reward can be claimed.

#include <cstdint>

#include "platform/core/behaviour.h"

namespace lr {

/// Daily reward service on the service holder. It keeps one persistent moment, the next reward
/// time, under NextRewardTimePPK as the decimal text of a local-kind date-time code (see
/// date_time_code.h); the reward can be claimed once that moment has passed. Nothing is held in
/// memory between calls: every query reads the preference store and the published Clock again,
/// so a device clock or time-zone change takes effect at once.
///
/// Date-times are local wall-clock readings and durations are spans of them, both in 100-ns
/// ticks (kTicksPerSecond); date-times count from 0001-01-01 00:00:00.
class DailyRewardManager final : public BehaviourOf<DailyRewardManager> {
  public:
    /// Preference key of the next reward time (string).
    static constexpr const char* NextRewardTimePPK = "TARNBYGAMES_DAILY_REWARD_TIME";

    // Tuning (scene data): the interval between rewards and the range of the amount drawn.
    int rewardHours = 6;
    int rewardMinutes = 0;
    int rewardSeconds = 0;
    int minRewardValue = 150;
    int maxRewardValue = 200;

    /// The interval between rewards, in ticks.
    int64_t IntervalTicks() const;

    /// The stored next reward time; the present local time when the record is absent, empty or
    /// not a valid date-time code (a damaged record never locks the reward away).
    int64_t GetNextRewardTime() const;
    int64_t NextRewardTime() const { return GetNextRewardTime(); }
    /// GetNextRewardTime() minus the present local time (may be negative).
    int64_t TimeUntilNextReward() const;
    /// True when TimeUntilNextReward() is zero or negative.
    bool CanRewardNow() const;

    /// A uniform draw from minRewardValue to maxRewardValue, both included, truncated to a
    /// multiple of 5 (150..200 gives 150, 155, ..., 200). With min above max it draws min.
    int GetRandomReward() const;

    /// Starts a new interval now: the next reward time becomes the present plus the interval.
    void ResetNextRewardTime();
    /// Stores `localTicks` as the next reward time and has the store write it to disk at once.
    void SaveNextRewardTime(int64_t localTicks);
};

}  // namespace lr
