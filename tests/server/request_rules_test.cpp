/*
 * Checks, from tables of inputs and expected results, the rules for the text in a request: form
 * decoding of a path segment, what a name may contain, and which scores parse. Decoding and name
 * checking are separate steps: a%7cb decodes without complaint to a|b, which the name rule then
 * refuses.
 */
#include "request_rules.h"

#include <gtest/gtest.h>

namespace lr::leaderboard {
namespace {

TEST(RequestRules, DecodesFormEscapedSegments) {
    struct Case {
        const char* segment;
        std::optional<std::string> decoded;
    };
    // An empty segment is valid and decodes to an empty string; nullopt is kept for a percent sign
    // without two hex digits after it.
    const Case cases[] = {
        {"Ann+Lee", "Ann Lee"}, {"a%7cb", "a|b"},       {"a%7Cb", "a|b"},
        {"%2b%2f", "+/"},       {"%c3%bc", "\xc3\xbc"}, {"", ""},
        {"%", std::nullopt},    {"%7", std::nullopt},   {"%zz", std::nullopt},
        {"ab%4", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeFormSegment(c.segment), c.decoded) << c.segment;
    }
}

TEST(RequestRules, NamesMustBeShortPrintableUtf8WithoutBars) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"Ann", true},
        {"Ann Lee", true},
        {"J\xc3\xbcrgen", true},
        {std::string(32, 'x'), true},
        {std::string(33, 'x'), false},
        {"", false},
        {"a|b", false},
        {"a\nb", false},
        {"a\x01", false},
        {"a\x7f", false},
        {"a\xc2\x85", false},     // a C1 control character (NEL)
        {"\xff", false},          // not UTF-8
        {"\xc3", false},          // cut short
        {"\xc0\xaf", false},      // overlong "/"
        {"\xed\xa0\x80", false},  // a UTF-16 surrogate
    };
    for (const Case& c : cases) {
        // An empty problem text means the name is accepted.
        EXPECT_EQ(NameProblem(c.name).empty(), c.accepted) << Printable(c.name);
    }
}

TEST(RequestRules, ScoresAreDecimal32BitIntegers) {
    struct Case {
        const char* text;
        std::optional<int32_t> score;
    };
    // The whole text must be an optional minus and digits; leading zeros pass. INT32_MIN has no
    // positive 32-bit counterpart, so parsing the digits as int32_t and negating afterwards would
    // fail on it.
    const Case cases[] = {
        {"0", 0},
        {"120", 120},
        {"-3", -3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseScore(c.text), c.score) << c.text;
    }
}

}  // namespace
}  // namespace lr::leaderboard
