// The daily reward timer: its stored record, the countdown across clock and zone changes, and
// the amount drawn.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/core/random.h"
#include "platform/storage/file_io.h"
#include "platform/system/clock.h"
#include "services/date_time_code.h"
#include "services_test_fixture.h"

namespace lr {
namespace {

using testing::ServicesTest;

constexpr int64_t kSecond = kTicksPerSecond;
constexpr int64_t kHour = 3600 * kSecond;

int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return CivilToSeconds({year, month, day, hour, minute, second});
}

// Local ticks of a wall-clock reading, zone-free.
int64_t Wall(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return kTicksAtUnixEpoch + Utc(year, month, day, hour, minute, second) * kSecond;
}

// Sets TZ for a scope and restores the previous zone afterwards.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        Set(zone);
    }
    ~ScopedTimeZone() {
        if (previous_)
            Set(previous_->c_str());
        else
            unsetenv("TZ");
        tzset();
    }
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

class DailyReward : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Clock::Override(&clock);
        services = testing::BuildServiceHolder(scene(), audio);
        ASSERT_NE(services.dailyReward, nullptr);
        ASSERT_EQ(services.registry->DailyRewardManager(), services.dailyReward);
    }
    void TearDown() override {
        Clock::Override(nullptr);
        ServicesTest::TearDown();
    }
    DailyRewardManager& reward() { return *services.dailyReward; }
    std::string Record() { return store().GetString(DailyRewardManager::NextRewardTimePPK); }

    // 2024-05-01 10:00 at UTC+2.
    FakeClock clock{Utc(2024, 5, 1, 8), 2 * 3600};
    RecordingAudioDevice audio;
    testing::ServiceHolder services;
};

TEST_F(DailyReward, FreshInstallIsAvailableNow) {
    EXPECT_TRUE(reward().CanRewardNow());
    EXPECT_EQ(reward().TimeUntilNextReward(), 0);
    EXPECT_EQ(reward().GetNextRewardTime(), Wall(2024, 5, 1, 10));
    EXPECT_FALSE(store().HasKey(DailyRewardManager::NextRewardTimePPK));
}

TEST_F(DailyReward, ClaimAtTenWaitsUntilSixteenAndStoresTheUtcMomentAsLocalKind) {
    reward().ResetNextRewardTime();
    // 16:00 at UTC+2 is 14:00 UTC: its ticks since year 1 with bit 63 set, as signed decimal.
    EXPECT_EQ(Record(), "-8584870348854775808");
    EXPECT_EQ(reward().NextRewardTime(), Wall(2024, 5, 1, 16));
    // Saved at once: the writer thread has it on disk a moment later, without waiting for the
    // usual half-second delay of a change (the frame itself never waits on the disk).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<std::string> file;
    do {
        std::error_code missing;
        file = ReadWholeFile(store().File(), missing);
        if (file && file->find("-8584870348854775808") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("-8584870348854775808"), std::string::npos);

    clock.SetNowUtcSeconds(Utc(2024, 5, 1, 13, 59, 59));
    EXPECT_EQ(reward().TimeUntilNextReward(), 1 * kSecond);
    EXPECT_FALSE(reward().CanRewardNow());
    clock.SetNowUtcSeconds(Utc(2024, 5, 1, 14));
    EXPECT_EQ(reward().TimeUntilNextReward(), 0);
    EXPECT_TRUE(reward().CanRewardNow());
}

TEST_F(DailyReward, RecordSurvivesARestartAndIntervalComesFromTheTuning) {
    reward().rewardHours = 1;
    reward().rewardMinutes = 30;
    reward().rewardSeconds = 15;
    reward().ResetNextRewardTime();
    Restart();
    EXPECT_EQ(DailyRewardManager().TimeUntilNextReward(), (3600 + 1800 + 15) * kSecond);
}

TEST_F(DailyReward, ClockMovedForwardPastTheNextTimeMakesItAvailable) {
    reward().ResetNextRewardTime();
    ASSERT_FALSE(reward().CanRewardNow());
    clock.SetNowUtcSeconds(Utc(2024, 5, 2, 9));
    EXPECT_TRUE(reward().CanRewardNow());
    EXPECT_EQ(reward().TimeUntilNextReward(), -19 * kHour);
}

TEST_F(DailyReward, TimeZoneMoveAfterClaimingKeepsTheRemainingTime) {
    // The zones come from the C library's database; the moment is far from any DST change.
    clock.SetUtcOffsetFunction([](int64_t utc) { return SystemClock().UtcOffsetSecondsAt(utc); });
    clock.SetNowUtcSeconds(Utc(2024, 7, 10, 8));
    struct Move {
        const char* from;
        const char* to;
    };
    for (Move move : {Move{"Europe/Berlin", "America/New_York"}, Move{"Asia/Tokyo", "UTC"}}) {
        SCOPED_TRACE(std::string(move.from) + " -> " + move.to);
        ScopedTimeZone zone(move.from);
        reward().ResetNextRewardTime();
        const int64_t before = reward().TimeUntilNextReward();
        const int64_t wallBefore = reward().GetNextRewardTime();
        ScopedTimeZone::Set(move.to);
        EXPECT_EQ(reward().TimeUntilNextReward(), before);
        EXPECT_EQ(before, 6 * kHour);
        // The wall-clock reading of the next time follows the new zone.
        EXPECT_NE(reward().GetNextRewardTime(), wallBefore);
        clock.Advance(6 * 3600 * 1000 - 1000);
        EXPECT_FALSE(reward().CanRewardNow());
        clock.Advance(1000);
        EXPECT_TRUE(reward().CanRewardNow());
    }
}

TEST_F(DailyReward, SystemClockUnderTzFollowsAZoneChange) {
    Clock::Override(nullptr);
    ScopedTimeZone zone("Australia/Sydney");
    reward().ResetNextRewardTime();
    ScopedTimeZone::Set("America/Los_Angeles");
    const int64_t left = reward().TimeUntilNextReward();
    // A second may tick between the two reads, and a daylight-saving switch in either zone
    // within the six hours moves the wall clock by an hour: tolerated rather than flaky.
    EXPECT_LE(left, 6 * kHour + 1 * kHour);
    EXPECT_GE(left, 6 * kHour - 2 * kSecond - 1 * kHour);
    EXPECT_FALSE(reward().CanRewardNow());
}

TEST_F(DailyReward, RecordThatDoesNotParseIsAvailableNow) {
    for (const char* text : {"", "soon", "-", "+123", " -1", "-1 ", "12x", "0x10",
                             "99999999999999999999", "-9223372036854775809"}) {
        SCOPED_TRACE(text);
        store().SetString(DailyRewardManager::NextRewardTimePPK, text);
        EXPECT_TRUE(reward().CanRewardNow());
        EXPECT_EQ(reward().TimeUntilNextReward(), 0);
    }
    // A record of another type reads as absent too.
    store().SetInt(DailyRewardManager::NextRewardTimePPK, 5);
    EXPECT_TRUE(reward().CanRewardNow());
    // Claiming replaces the damaged record.
    reward().ResetNextRewardTime();
    EXPECT_EQ(reward().TimeUntilNextReward(), 6 * kHour);
}

TEST_F(DailyReward, DrawsMultiplesOfFiveWithinTheRange) {
    struct Case {
        int min, max;
        std::set<int> expected;
    };
    std::set<int> defaults;
    for (int v = 150; v <= 200; v += 5) defaults.insert(v);
    const Case cases[] = {
        {150, 200, defaults}, {203, 203, {200}},
        {0, 4, {0}},          {-7, -7, {-5}},  // truncated toward zero
        {210, 180, {210}},                     // an empty range draws its minimum
    };
    Random::Shared().Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        reward().minRewardValue = c.min;
        reward().maxRewardValue = c.max;
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) seen.insert(reward().GetRandomReward());
        EXPECT_EQ(seen, c.expected);
    }
}

// --- The record's format on its own ------------------------------------------------------

TEST(DateTimeCode, LocalCodesRoundTripAndAreNegative) {
    FakeClock clock(0, 0);
    struct Case {
        int offsetSeconds;
        int64_t local;
    };
    const Case cases[] = {
        {2 * 3600, Wall(2024, 5, 1, 16)},
        {-5 * 3600, Wall(1999, 12, 31, 23, 59, 59) + 1234567},
        {0, Wall(9999, 12, 31, 23, 59, 59)},
        // Just after year 1 in a zone east of UTC: the UTC moment falls before year 1 and is
        // stored wrapped by 2^62.
        {3600, 0},
        {3600, 30 * 60 * kSecond},
        {-3600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        clock.SetUtcOffsetSeconds(c.offsetSeconds);
        const int64_t code = EncodeLocalDateTime(c.local, clock);
        EXPECT_LT(code, 0);
        EXPECT_EQ(DateTimeCodeText(code)[0], '-');
        EXPECT_EQ(ParseDateTimeCode(DateTimeCodeText(code)), code);
        EXPECT_EQ(DecodeDateTime(code, clock), c.local);
    }
}

TEST(DateTimeCode, UtcAndUnspecifiedKindsAreReadWithoutConversion) {
    FakeClock clock(0, 5 * 3600);
    const int64_t ticks = Wall(2024, 5, 1, 16);
    EXPECT_EQ(DecodeDateTime(ticks, clock), ticks);
    EXPECT_EQ(DecodeDateTime(ticks | (int64_t{1} << 62), clock), ticks);
}

}  // namespace
}  // namespace lr
