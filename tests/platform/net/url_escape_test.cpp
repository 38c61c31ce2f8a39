/*
 * Checks percent-escaping, byte by byte, in two styles from one table. The default style writes
 * uppercase hex and a space as %20, and escapes parentheses and the asterisk. The form style
 * writes lowercase hex and a space as +, and leaves those three characters alone.
 */
#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace lr {
namespace {

struct EscapeCase {
    std::string input;
    std::string rfc3986;
    std::string form;
};

TEST(UrlEscape, EscapesEachByteByStyle) {
    const EscapeCase cases[] = {
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"John Smith", "John%20Smith", "John+Smith"},
        {"a|b", "a%7Cb", "a%7cb"},
        {"R&D", "R%26D", "R%26D"},
        {"a/b", "a%2Fb", "a%2fb"},
        {"ü", "%C3%BC", "%c3%bc"},
        {"100%+", "100%25%2B", "100%25%2b"},
        {"(*)", "%28%2A%29", "(*)"},
        {"@\"'`;:<>=?\\!#$,{}^[]", "%40%22%27%60%3B%3A%3C%3E%3D%3F%5C%21%23%24%2C%7B%7D%5E%5B%5D",
         "%40%22%27%60%3b%3a%3c%3e%3d%3f%5c%21%23%24%2c%7b%7d%5e%5b%5d"},
        {std::string("\x01\n\x7f", 3), "%01%0A%7F", "%01%0a%7f"},
        {"\xff\xfe", "%FF%FE", "%ff%fe"},  // not UTF-8: still escaped byte by byte
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(UrlEscape(c.input), c.rfc3986) << c.input;
        EXPECT_EQ(UrlEscape(c.input, UrlEscapeStyle::Form), c.form) << c.input;
    }
}

TEST(UrlEscape, NulBytesInsideTheTextAreEscaped) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(UrlEscape(withNul), "a%00b");
    EXPECT_EQ(UrlEscape(withNul, UrlEscapeStyle::Form), "a%00b");
}

}  // namespace
}  // namespace lr
