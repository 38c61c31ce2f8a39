#pragma once
// The stored form of a moment: a signed 64-bit date-time code, as its decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr {

class Clock;

/// 100-nanosecond ticks: the unit of every date-time and duration below.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
/// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00 (proleptic Gregorian).
inline constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

/// The local wall-clock reading at `utcSeconds` (seconds since 1970 UTC), as ticks since
/// 0001-01-01 00:00:00 local, with the clock's offset in force at that moment.
int64_t LocalTicksAt(int64_t utcSeconds, const Clock& clock);

/// The present local wall-clock reading, in ticks since 0001-01-01 00:00:00 local.
int64_t LocalTicksNow(const Clock& clock);

/// The code of local wall-clock reading `localTicks`: bit 63 set and bit 62 clear (local
/// kind); the low 62 bits the UTC moment in ticks since 0001-01-01, that is the reading minus
/// the offset in force at it, with 2^62 added when that difference is negative. A reading in a
/// forward gap of the zone is taken with the offset before the gap, one that occurs twice as
/// the earlier. The code of a local reading is always negative.
int64_t EncodeLocalDateTime(int64_t localTicks, const Clock& clock);

/// The local wall-clock ticks a code stands for. Local kind (bit 63): the UTC moment, read
/// back with the offset in force at that moment now (so a zone change since the code was
/// made moves the reading, not the moment). UTC and unspecified kinds: the low 62 bits as they
/// are, without conversion.
int64_t DecodeDateTime(int64_t code, const Clock& clock);

/// The decimal text of a code: a minus sign for negative values, no grouping.
std::string DateTimeCodeText(int64_t code);

/// The code written in `text`: an optional minus sign and decimal digits, nothing else (no
/// blanks, no plus sign), within the signed 64-bit range. nullopt otherwise.
std::optional<int64_t> ParseDateTimeCode(std::string_view text);

}  // namespace lr
