// Text forms of the score clock, the health numbers and the daily reward countdown.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "screens/screen_text.h"

namespace lr {
namespace {

// Checks the screens' number formatting as plain functions, with no scene or font. Each test walks
// a table of inputs and exact expected texts and names the failing input. The tables concentrate
// on the edges: day boundaries, rounding near whole numbers, negative zero and values that are not
// finite.
TEST(ScreenText, DurationIsAClockWithDaysFromOneDayOn) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The day count appears from 86400 s on, unpadded and followed by a dot. The largest 32-bit
    // count is 24855 days plus 11647 s, which is 03:14:07.
    const Case cases[] = {
        {0, "00:00:00"},
        {9, "00:00:09"},
        {125, "00:02:05"},
        {3725, "01:02:05"},
        {86399, "23:59:59"},
        {86400, "1.00:00:00"},
        {86400 + 61, "1.00:01:01"},
        {10 * 86400 + 3 * 3600, "10.03:00:00"},
        {-5, "-00:00:05"},
        {std::numeric_limits<int32_t>::max(), "24855.03:14:07"},
        {std::numeric_limits<int64_t>::min(), "-106751991167300.15:30:08"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
    // The most negative count must not overflow.
    EXPECT_EQ(FormatDuration(std::numeric_limits<int64_t>::min()).front(), '-');
}

TEST(ScreenText, HealthIsWholeAndALivingCarNeverReadsZero) {
    struct Case {
        float max, current;
        const char* currentText;
        const char* maxText;
    };
    // The current value rounds up and the maximum to the nearest: 20.27359 reads 21, while a
    // maximum of 31.4 reads 31. A full 31.4 would round up to 32, so it is held at 31. 20.0000019f
    // is the next float above 20, which a plain ceiling would show as 21, yet 0.0004 must still
    // read 1.
    const Case cases[] = {
        {30, 30, "30", "/30"},
        {30, 20.27359f, "21", "/30"},
        {98.60007f, 98.60007f, "99", "/99"},
        {31.4f, 31.4f, "31", "/31"},  // full never reads above the maximum shown
        {31.4f, 26.4f, "27", "/31"},
        {30.000002f, 30.000002f, "30", "/30"},  // noise does not round up
        {30, 20.0000019f, "20", "/30"},
        {30, 0.2f, "1", "/30"},  // alive
        {30, 0.0004f, "1", "/30"},
        {30, 0, "0", "/30"},  // dead
        {0, 0, "0", "/0"},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), "0",
         "/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << "/" << c.max);
        HealthTexts texts = FormatHealth(c.max, c.current);
        EXPECT_EQ(texts.current, c.currentText);
        EXPECT_EQ(texts.maximum, c.maxText);
    }
}

TEST(ScreenText, GeneralNumberHasNoTrailingZerosAndSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign, and a third is cut to seven significant digits.
    const Case cases[] = {
        {30.0f, "30"},
        {31.4f, "31.4"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {23.0f, "23"},
        {0.5f, "0.5"},
        {98.6f, "98.6"},
        {-7.25f, "-7.25"},
        {1234567.0f, "1234567"},
        {1.0f / 3.0f, "0.3333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneralNumber(c.value), c.text) << c.value;
    // Seven significant digits show a single-precision sum as it is, rounded in the last place.
    EXPECT_EQ(FormatGeneralNumber(98.600067f), "98.60007");
}

TEST(ScreenText, RewardCountdownDropsDaysAndLeadingZeros) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Whole days are dropped, so 25 hours read as 1. Fractions are cut, not rounded: 3599.999
    // stays 0:59:59 instead of becoming a full hour. Infinity falls back to zeros.
    const Case cases[] = {
        {25 * 3600.0, "1:0:0"},
        {9.0, "0:0:9"},
        {5 * 3600 + 3 * 60 + 9.7, "5:3:9"},
        {6 * 3600.0, "6:0:0"},
        {0.4, "0:0:0"},
        {3599.999, "0:59:59"},
        {std::numeric_limits<double>::infinity(), "0:0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRewardCountdown(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace lr
