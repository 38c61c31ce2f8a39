/*
 * Checks the clock classes and the conversions between UTC seconds and calendar time. Tests with
 * FakeClock set time, ticks and offset by hand, while those with SystemClock switch the TZ
 * variable and compare against known zone rules. Local conversions take the offset from a clock,
 * so they are tried around the nights when Berlin changes its clocks. Calendar arithmetic without
 * a zone is compared with gmtime_r over nine centuries. Clock::Override and TZ are process-wide,
 * so each change is undone before the test ends.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace lr {
namespace {

int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return CivilToSeconds({year, month, day, hour, minute, second});
}

// Sets TZ for the test and restores the previous zone afterwards.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        // The value is copied because setenv may invalidate the pointer from getenv. The optional
        // keeps an unset TZ apart from one set to an empty string, so the destructor knows whether
        // to unset it.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library caches the zone; tzset makes it read TZ again, both here and after the
        // restore.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

TEST(Clock, InstanceIsTheSystemClockUnlessOverridden) {
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Instance()), nullptr);

    // The second argument is the UTC offset in seconds: 10:00 UTC plus 7200 gives the local 12:00
    // expected below.
    FakeClock fake(Utc(2024, 5, 1, 10), 7200);
    Clock::Override(&fake);
    EXPECT_EQ(&Clock::Instance(), &fake);
    EXPECT_EQ(Clock::Instance().NowUtcSeconds(), Utc(2024, 5, 1, 10));
    EXPECT_EQ(ToLocal(Clock::Instance().NowUtcSeconds()), (LocalDateTime{2024, 5, 1, 12, 0, 0}));

    Clock::Override(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Instance()), nullptr);
}

TEST(FakeClock, AdvanceMovesTicksAndTimeSettersMoveOneEach) {
    FakeClock clock(1000);
    // From 1000, 1500 ms gives 1001 whole seconds with 500 ms left over. The next 500 ms completes
    // that second and gives 1002, so the remainder must be kept between calls.
    clock.Advance(1500);
    EXPECT_EQ(clock.TickMilliseconds(), 1500);
    EXPECT_EQ(clock.NowUtcSeconds(), 1001);
    clock.Advance(500);
    EXPECT_EQ(clock.NowUtcSeconds(), 1002);

    clock.SetNowUtcSeconds(5000);  // the user sets the device clock: ticks do not jump
    EXPECT_EQ(clock.TickMilliseconds(), 2000);
    EXPECT_EQ(clock.NowUtcSeconds(), 5000);

    // The function is asked about the instant passed in, not about the clock's current time of
    // 5000. The fixed offset set afterwards replaces it.
    clock.SetUtcOffsetFunction([](int64_t utc) { return utc < 6000 ? 3600 : -3600; });
    EXPECT_EQ(clock.UtcOffsetSecondsAt(5999), 3600);
    EXPECT_EQ(clock.UtcOffsetSecondsAt(6000), -3600);
    clock.SetUtcOffsetSeconds(19800);
    EXPECT_EQ(clock.UtcOffsetSecondsAt(6000), 19800);
}

TEST(SystemClock, TickCounterNeverGoesBackwards) {
    SystemClock clock;
    int64_t previous = clock.TickMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = clock.TickMilliseconds();
        // Equal readings are allowed, since many calls fit into one millisecond.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

struct OffsetCase {
    const char* zone;
    int64_t utc;
    int offsetSeconds;
};

TEST(SystemClock, UtcOffsetFollowsZoneAndDaylightSaving) {
    // Berlin switches to summer time at 01:00 UTC on 31 March 2024, so the two cases one second
    // apart must give 3600 and then 7200. Kolkata's 19800 is five and a half hours, which rules
    // out offsets rounded to whole hours.
    const OffsetCase cases[] = {
        {"Europe/Berlin", Utc(2024, 7, 1, 12), 7200},
        {"Europe/Berlin", Utc(2024, 1, 15, 12), 3600},
        {"Europe/Berlin", Utc(2024, 3, 31, 0, 59, 59), 3600},  // last second of winter time
        {"Europe/Berlin", Utc(2024, 3, 31, 1), 7200},
        {"America/New_York", Utc(2024, 7, 1), -4 * 3600},
        {"America/New_York", Utc(2024, 12, 1), -5 * 3600},
        {"Australia/Sydney", Utc(2024, 1, 10), 11 * 3600},  // southern summer
        {"Australia/Sydney", Utc(2024, 7, 10), 10 * 3600},
        {"Asia/Kolkata", Utc(2024, 7, 1), 19800},
        {"UTC", Utc(2024, 7, 1), 0},
    };
    SystemClock clock;  // one instance: a zone change must be picked up while running
    for (const OffsetCase& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(clock.UtcOffsetSecondsAt(c.utc), c.offsetSeconds) << c.zone << " at " << c.utc;
    }
}

TEST(LocalDateTime, FromLocalInvertsToLocalThroughAYearOfBerlinTime) {
    ScopedTimeZone zone("Europe/Berlin");
    SystemClock clock;
    // 61 minutes 7 seconds apart: visits every hour of the day, both change nights included.
    for (int64_t utc = Utc(2024, 1, 1); utc < Utc(2025, 1, 1); utc += 3667) {
        LocalDateTime local = ToLocal(utc, clock);
        int64_t back = FromLocal(local, clock);
        // The hour repeated in October maps to its first occurrence.
        bool repeated = ToLocal(utc - 3600, clock) == local;
        // For example, 00:30 and 01:30 UTC on 27 October both read 02:30 in Berlin. Starting from
        // 01:30, the conversion back gives 00:30, which is utc - 3600.
        ASSERT_EQ(back, repeated ? utc - 3600 : utc)
            << local.year << "-" << local.month << "-" << local.day << " " << local.hour;
    }
}

TEST(LocalDateTime, FromLocalAcrossClockChanges) {
    struct Case {
        LocalDateTime local;
        int64_t utc;
    };
    // The skipped 02:30 is taken with the winter offset of one hour, giving 01:30 UTC, which
    // Berlin shows as 03:30. Hour 24 on 31 December is local midnight of 1 January, or 23:00 UTC.
    const Case cases[] = {
        {{2024, 7, 1, 14, 0, 0}, Utc(2024, 7, 1, 12)},
        {{2024, 1, 15, 9, 30, 0}, Utc(2024, 1, 15, 8, 30)},
        {{2024, 3, 31, 2, 30, 0}, Utc(2024, 3, 31, 1, 30)},    // skipped: read as 03:30 summer time
        {{2024, 10, 27, 2, 30, 0}, Utc(2024, 10, 27, 0, 30)},  // occurs twice: the first one
        {{2024, 12, 31, 24, 0, 0}, Utc(2024, 12, 31, 23)},     // hour 24 carries into next year
    };
    ScopedTimeZone zone("Europe/Berlin");
    SystemClock clock;
    for (const Case& c : cases) {
        EXPECT_EQ(FromLocal(c.local, clock), c.utc) << c.local.month << "-" << c.local.day;
    }
}

TEST(LocalDateTime, CivilSecondsMatchTheCLibraryFarIntoPastAndFuture) {
    EXPECT_EQ(CivilToSeconds({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(CivilToSeconds({1, 1, 1, 0, 0, 0}), -62135596800);  // the .NET tick epoch
    // Fields outside their range carry over: month 13 is next January, month 0 is the previous
    // December, and second 60 rolls 28 February into the leap day.
    EXPECT_EQ(CivilToSeconds({2023, 13, 1, 0, 0, 0}), Utc(2024, 1, 1));
    EXPECT_EQ(CivilToSeconds({2024, 0, 1, 0, 0, 0}), Utc(2023, 12, 1));
    EXPECT_EQ(CivilToSeconds({2024, 2, 28, 23, 59, 60}), Utc(2024, 2, 29));

    // A prime step visits every month, leap days of 1600, 2000 and 2400, and all times of day.
    for (int64_t seconds = Utc(1600, 1, 1); seconds < Utc(2500, 1, 1);
         seconds += 86400 * 7 + 3613) {
        std::time_t moment = static_cast<std::time_t>(seconds);
        std::tm expected{};
        ASSERT_NE(gmtime_r(&moment, &expected), nullptr);
        LocalDateTime civil = SecondsToCivil(seconds);
        // gmtime_r counts years from 1900 and months from 0, hence the two additions.
        ASSERT_EQ(civil,
                  (LocalDateTime{expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                                 expected.tm_hour, expected.tm_min, expected.tm_sec}))
            << seconds;
        ASSERT_EQ(CivilToSeconds(civil), seconds);
    }
}

}  // namespace
}  // namespace lr
