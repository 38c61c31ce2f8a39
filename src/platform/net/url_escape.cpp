/*
 * Percent-encodes text byte by byte; the style picks which bytes stay, how a space is written and
 * the case of the hex digits.
 */
#include "platform/net/url_escape.h"

#include <cstring>

namespace lr {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool FormKeeps(unsigned char c) {
    if (c < 33 || c > 126) return false;
    return std::strchr("@\"'`&;:<>=?/\\!#%+$,{}|^[]", c) == nullptr;
}

}  // namespace

std::string UrlEscape(std::string_view text, UrlEscapeStyle style) {
    const char* hex = style == UrlEscapeStyle::Form ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    // Worst case: every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A negative char would give a negative index into hex below.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = style == UrlEscapeStyle::Form ? FormKeeps(c) : IsUnreserved(c);
        if (keep) {
            out += ch;
        } else if (style == UrlEscapeStyle::Form && c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first: byte 0xC3 gives digits 12 and 3, so "%C3".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

}  // namespace lr
