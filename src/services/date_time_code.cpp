/*
 * Converts between local wall-clock ticks and a 64-bit code with a UTC tick count in the low 62
 * bits and the kind in the top two. Encoding takes the zone offset out and decoding adds the one
 * in force at that UTC moment, so a stored moment follows a change of time zone. A code without
 * the top bit is read as plain ticks with no offset.
 */
#include "services/date_time_code.h"

#include <charconv>

#include "platform/system/clock.h"

namespace lr {
namespace {

constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
constexpr uint64_t kKindMask = uint64_t{3} << 62;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Rounds down where plain division rounds toward zero: -7 by 5 gives -2, not -1. This keeps the
// fraction in EncodeLocalDateTime from going negative for moments before 1970.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t LocalTicksAt(int64_t utcSeconds, const Clock& clock) {
    int64_t localSeconds = utcSeconds + clock.UtcOffsetSecondsAt(utcSeconds);
    return kTicksAtUnixEpoch + localSeconds * kTicksPerSecond;
}

int64_t LocalTicksNow(const Clock& clock) {
    return LocalTicksAt(clock.NowUtcSeconds(), clock);
}

int64_t EncodeLocalDateTime(int64_t localTicks, const Clock& clock) {
    const int64_t sinceEpoch = localTicks - kTicksAtUnixEpoch;
    const int64_t wallSeconds = FloorDiv(sinceEpoch, kTicksPerSecond);
    const int64_t fraction = sinceEpoch - wallSeconds * kTicksPerSecond;
    // FromLocal picks the offset that applies to this wall-clock reading (gaps and repeats
    // resolved the documented way); the difference is the offset in ticks.
    const int64_t utcSeconds = FromLocal(SecondsToCivil(wallSeconds), clock);
    int64_t utcTicks = kTicksAtUnixEpoch + utcSeconds * kTicksPerSecond + fraction;
    // A count of -5 becomes 2^62 - 5, which fits the 62 bits left beside the kind.
    if (utcTicks < 0) utcTicks += kTicksCeiling;
    const uint64_t code = (static_cast<uint64_t>(utcTicks) & ~kKindMask) | kLocalKindBit;
    return static_cast<int64_t>(code);
}

int64_t DecodeDateTime(int64_t code, const Clock& clock) {
    const uint64_t bits = static_cast<uint64_t>(code);
    if ((bits & kLocalKindBit) == 0) return static_cast<int64_t>(bits & ~kKindMask);
    int64_t utcTicks = static_cast<int64_t>(bits & ~kKindMask);
    // A moment just before year 1 was stored wrapped by 2^62 (see EncodeLocalDateTime).
    if (utcTicks > kTicksCeiling - kTicksPerDay) utcTicks -= kTicksCeiling;
    const int64_t sinceEpoch = utcTicks - kTicksAtUnixEpoch;
    const int64_t utcSeconds = FloorDiv(sinceEpoch, kTicksPerSecond);
    return utcTicks + int64_t{clock.UtcOffsetSecondsAt(utcSeconds)} * kTicksPerSecond;
}

std::string DateTimeCodeText(int64_t code) {
    return std::to_string(code);
}

std::optional<int64_t> ParseDateTimeCode(std::string_view text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x". A number too large for 64 bits comes back as an error.
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}

}  // namespace lr
