/*
 * Supplies the current time through a replaceable clock and converts between seconds and calendar
 * fields. Instance returns the override if one is set, otherwise the system clock. ToLocal and
 * FromLocal combine a clock's UTC offset with the zone-free conversions, which rely on FloorDiv to
 * handle moments before 1970.
 */
#include "platform/system/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace lr {

namespace {

std::atomic<Clock*> overrideClock{nullptr};

// Rounds down where C++ division rounds toward zero: -1 / 86400 gives -1 here, so one second
// before the epoch falls on the previous day.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date with month in 1..12 (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day at the very end and keeps it out of
    // the month arithmetic.
    year -= month <= 2 ? 1 : 0;
    int64_t era = FloorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 1970-01-01 the first two terms add up to 719468, so
    // the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

Clock::~Clock() = default;

Clock& Clock::Instance() {
    // Never destroyed: the clock stays readable from other statics' destructors.
    static SystemClock* const systemClock = new SystemClock();
    Clock* clock = overrideClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : *systemClock;
}

void Clock::Override(Clock* clock) {
    overrideClock.store(clock, std::memory_order_release);
}

int64_t SystemClock::TickMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SystemClock::NowUtcSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

int SystemClock::UtcOffsetSecondsAt(int64_t utcSeconds) const {
    // tzset re-reads TZ only when it changed, so this stays cheap while following a zone change.
    tzset();
    // localtime_r is not required to re-read TZ itself, hence the tzset call before it.
    std::time_t moment = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // A moment whose year does not fit in tm is treated as UTC.
    if (localtime_r(&moment, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

FakeClock::FakeClock(int64_t nowUtcSeconds, int utcOffsetSeconds)
    : nowUtcMilliseconds_(nowUtcSeconds * 1000), fixedOffsetSeconds_(utcOffsetSeconds) {}

int64_t FakeClock::NowUtcSeconds() const {
    // Milliseconds are kept so that short advances add up: from 0, two calls of Advance(600) read
    // as second 1.
    return FloorDiv(nowUtcMilliseconds_, 1000);
}

int FakeClock::UtcOffsetSecondsAt(int64_t utcSeconds) const {
    return offsetAt_ ? offsetAt_(utcSeconds) : fixedOffsetSeconds_;
}

void FakeClock::SetUtcOffsetSeconds(int offsetSeconds) {
    fixedOffsetSeconds_ = offsetSeconds;
    // The function takes precedence when set, so it must be cleared for the fixed offset to apply.
    offsetAt_ = nullptr;
}

void FakeClock::Advance(int64_t milliseconds) {
    tickMilliseconds_ += milliseconds;
    nowUtcMilliseconds_ += milliseconds;
}

int64_t CivilToSeconds(const LocalDateTime& dateTime) {
    int64_t monthIndex = static_cast<int64_t>(dateTime.month) - 1;
    // Month 13 of 2024 has index 12 and becomes January 2025; month 0 has index -1 and becomes
    // December 2023.
    int64_t year = dateTime.year + FloorDiv(monthIndex, 12);
    int64_t month = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    // Days are added after the month is resolved, so 31 February 2024 becomes 2 March.
    int64_t days = DaysFromCivil(year, month, 1) + dateTime.day - 1;
    return days * 86400 + int64_t{dateTime.hour} * 3600 + int64_t{dateTime.minute} * 60 +
           dateTime.second;
}

LocalDateTime SecondsToCivil(int64_t seconds) {
    int64_t days = FloorDiv(seconds, 86400);
    int64_t secondOfDay = seconds - days * 86400;
    days += 719468;
    int64_t era = FloorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    // The corrections remove leap days before dividing. On the last day of an era, 146096, they
    // leave 145999, giving year 399; without the final term it would be 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    // Shifted month 0 is March and 11 is February, so January and February belong to the next
    // calendar year below.
    int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    LocalDateTime result;
    result.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    result.month = static_cast<int>(month);
    result.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.minute = static_cast<int>(secondOfDay / 60 % 60);
    result.second = static_cast<int>(secondOfDay % 60);
    return result;
}

LocalDateTime ToLocal(int64_t utcSeconds, const Clock& clock) {
    return SecondsToCivil(utcSeconds + clock.UtcOffsetSecondsAt(utcSeconds));
}

int64_t FromLocal(const LocalDateTime& local, const Clock& clock) {
    int64_t wall = CivilToSeconds(local);
    // Zone offsets change at most a few times a year, so the offsets in force a day either side
    // of the reading are every offset that can apply to it.
    int before = clock.UtcOffsetSecondsAt(wall - 86400);
    int after = clock.UtcOffsetSecondsAt(wall + 86400);
    int around = clock.UtcOffsetSecondsAt(wall);
    bool found = false;
    int64_t best = 0;
    for (int offset : {before, around, after}) {
        int64_t candidate = wall - offset;
        // A candidate counts only if its own offset leads back to the reading. When clocks go back
        // from +2h to +1h at 01:00 UTC, 02:30 matches both 00:30 and 01:30 UTC, and the earlier
        // wins.
        if (clock.UtcOffsetSecondsAt(candidate) == offset && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    // No offset reproduces the reading: it falls in a forward gap.
    return found ? best : wall - before;
}

}  // namespace lr
