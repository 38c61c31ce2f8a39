#include "screens/screen_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace lr {

std::string FormatDuration(int64_t seconds) {
    // Work on the magnitude so the most negative count cannot overflow on negation.
    bool negative = seconds < 0;
    uint64_t s = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    uint64_t days = s / 86400;
    unsigned hours = static_cast<unsigned>(s / 3600 % 24);
    unsigned minutes = static_cast<unsigned>(s / 60 % 60);
    unsigned secs = static_cast<unsigned>(s % 60);
    // Written digit by digit: the HUD and the menu format the clock every frame, and a
    // formatted print cost more than the rest of their updates together.
    char buf[48];
    char* end = buf;
    if (negative) *end++ = '-';
    if (days > 0) {
        char digits[20];
        int count = 0;
        for (; days > 0; days /= 10) digits[count++] = static_cast<char>('0' + days % 10);
        while (count > 0) *end++ = digits[--count];
        *end++ = '.';
    }
    const unsigned parts[] = {hours, minutes, secs};
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) *end++ = ':';
        *end++ = static_cast<char>('0' + parts[i] / 10);
        *end++ = static_cast<char>('0' + parts[i] % 10);
    }
    return std::string(buf, end);
}

std::string FormatGeneralNumber(float value) {
    if (value == 0.0f) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

HealthTexts FormatHealth(float maxHealth, float currentHealth) {
    // Health comes from sums of single-precision steps (1.4 per level): a thousandth is noise.
    constexpr double kNoise = 1e-3;
    auto whole = [](double v) { return std::isfinite(v) ? std::fmax(-1e9, std::fmin(1e9, v)) : 0; };
    const double max = whole(maxHealth);
    const double current = whole(currentHealth);
    const long long shownMax = std::llround(max);
    long long shown = static_cast<long long>(std::ceil(current - kNoise));
    if (current > 0) {
        if (shown < 1) shown = 1;
        if (shownMax >= 1 && shown > shownMax) shown = shownMax;
    }
    return {std::to_string(shown), "/" + std::to_string(shownMax)};
}

std::string FormatRewardCountdown(double seconds) {
    if (!std::isfinite(seconds)) return "0:0:0";
    // Each part is truncated towards zero, as a clock's components are; a negative remainder
    // (only seen for a moment before the reward turns available) keeps its signs per part.
    // Clamped so the conversion to an integer stays defined for absurd clock jumps.
    double whole = std::trunc(std::fmax(-1e15, std::fmin(1e15, seconds)));
    long long total = static_cast<long long>(whole);
    long long hours = total / 3600 % 24;
    long long minutes = total / 60 % 60;
    long long secs = total % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%lld:%lld", hours, minutes, secs);
    return buf;
}

}  // namespace lr
