#pragma once
// Text forms of the numbers the gameplay screens show: score clocks, health and countdowns.

#include <cstdint>
#include <string>

namespace lr {

/// A count of seconds as a clock: "hh:mm:ss", with "d." in front from one day on
/// (125 -> "00:02:05", 90061 -> "1.01:01:01"). Negative counts get a leading "-".
std::string FormatDuration(int64_t seconds);

/// A number in its general form: up to 7 significant digits, no trailing zeros and no decimal
/// point for whole values (30 -> "30", 31.4 -> "31.4"). Negative zero reads "0".
std::string FormatGeneralNumber(float value);

/// The two health numbers of the HUD, as whole numbers.
struct HealthTexts {
    std::string current;  ///< e.g. "21"
    std::string maximum;  ///< e.g. "/30"
};

/// Health as the HUD writes it: the maximum rounded to the nearest whole number; the current
/// health rounded up while above zero, so a living car never reads 0, and never above the
/// maximum shown (a full bar reads "31/31", not "32/31"). Float noise in the last digits
/// (30.000002) does not round up. Values that are not finite read as 0.
HealthTexts FormatHealth(float maxHealth, float currentHealth);

/// The time left until the daily reward as "h:m:s" without leading zeros, each part truncated;
/// whole days are dropped (25 h -> "1:0:0", 5 h 3 min 9.7 s -> "5:3:9"). `seconds` may carry a
/// fraction.
std::string FormatRewardCountdown(double seconds);

}  // namespace lr
