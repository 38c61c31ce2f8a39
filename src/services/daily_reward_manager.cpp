/*
 * Compares a stored moment with the present local time to answer whether a reward is due and how
 * long remains. Drawing an amount and restarting the timer are separate calls, and neither checks
 * CanRewardNow, so the caller has to check first and then make both.
 */
#include "services/daily_reward_manager.h"

#include <climits>
#include <optional>
#include <string>

#include "platform/core/random.h"
#include "platform/storage/preference_store.h"
#include "platform/system/clock.h"
#include "services/date_time_code.h"

namespace lr {

int64_t DailyRewardManager::IntervalTicks() const {
    // Each factor is widened before multiplying, so large settings do not overflow int. Six hours
    // give 21,600 seconds, or 216,000,000,000 ticks.
    const int64_t seconds =
        int64_t{rewardHours} * 3600 + int64_t{rewardMinutes} * 60 + int64_t{rewardSeconds};
    return seconds * kTicksPerSecond;
}

int64_t DailyRewardManager::GetNextRewardTime() const {
    const Clock& clock = Clock::Instance();
    const std::string text = PreferenceStore::Instance().GetString(NextRewardTimePPK);
    if (std::optional<int64_t> code = ParseDateTimeCode(text)) return DecodeDateTime(*code, clock);
    return LocalTicksNow(clock);
}

int64_t DailyRewardManager::TimeUntilNextReward() const {
    return GetNextRewardTime() - LocalTicksNow(Clock::Instance());
}

bool DailyRewardManager::CanRewardNow() const {
    return TimeUntilNextReward() <= 0;
}

int DailyRewardManager::GetRandomReward() const {
    // Both ends included; a maximum of INT_MAX cannot be one past itself and is left out.
    const int end = maxRewardValue < INT_MAX ? maxRewardValue + 1 : INT_MAX;
    const int r = Random::Shared().Range(minRewardValue, end);
    // Integer division drops the remainder, so 173 becomes 170. With 150..200, draws of 150 to 154
    // all give 150, while only a draw of 200 gives 200.
    return r / 5 * 5;
}

void DailyRewardManager::ResetNextRewardTime() {
    SaveNextRewardTime(LocalTicksNow(Clock::Instance()) + IntervalTicks());
}

void DailyRewardManager::SaveNextRewardTime(int64_t localTicks) {
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetString(NextRewardTimePPK,
                    DateTimeCodeText(EncodeLocalDateTime(localTicks, Clock::Instance())));
    store.Save();
}

}  // namespace lr
