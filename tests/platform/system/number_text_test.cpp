/*
 * Checks the two conversions between numbers and text, first against fixed texts and then against
 * each other. A spread of float bit patterns goes through FloatToText, back through TextToDouble
 * and down to float again, and has to come out equal. TextToDouble is also held to taking its
 * whole input or returning nothing.
 */
#include "platform/system/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lr {
namespace {

TEST(FloatToText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 when it
    // is converted.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {1e30f, "1e+30"},
        {0.0f, "0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777217.0f, "16777216"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
    EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(FloatToText(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(FloatToText, EveryFloatOfASpreadRoundTrips) {
    // Bit patterns stepped across the whole range: tiny, subnormal, huge, both signs.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x00F3A1C7u) {
        // The counter has 64 bits so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one
        // would wrap round forever.
        const auto pattern = static_cast<uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // A NaN differs even from itself, so the equality below could not hold for it.
        if (!std::isfinite(value)) continue;
        auto back = TextToDouble(FloatToText(value));
        ASSERT_TRUE(back.has_value()) << FloatToText(value);
        EXPECT_EQ(static_cast<float>(*back), value) << FloatToText(value);
    }
    const float largest = std::numeric_limits<float>::max();
    EXPECT_EQ(static_cast<float>(*TextToDouble(FloatToText(largest))), largest);
}

TEST(TextToDouble, TakesOnlyAWholeNumber) {
    EXPECT_EQ(TextToDouble("2.5"), 2.5);
    EXPECT_EQ(TextToDouble("-1e-3"), -1e-3);
    EXPECT_EQ(TextToDouble("1e-400"), 0.0);  // underflow reads as zero
    for (const char* junk : {"", " 1", "1 ", "1.5x", "abc", "1e999", "--1"})
        EXPECT_FALSE(TextToDouble(junk).has_value()) << '"' << junk << '"';
}

}  // namespace
}  // namespace lr
