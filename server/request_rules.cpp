/*
 * Turns the name and score segments of a request into checked values, and unprintable bytes into
 * text fit for the log. A name has to be unescaped before it is tested, because unescaping can
 * itself yield a '|', a line feed or broken UTF-8. No state is shared, and a refusal comes back as
 * an empty optional or as a reason text.
 */
#include "request_rules.h"

#include <charconv>
#include <limits>

namespace lr::leaderboard {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Length of the well-formed UTF-8 sequence starting at `text[i]` and its code point, or 0.
size_t Utf8Sequence(std::string_view text, size_t i, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are not UTF-8.
    if (codePoint < min || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

// Works on code points, not bytes: U+0085, sent as C2 85, is caught, while a byte 85 inside
// another character is not.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::optional<std::string> DecodeFormSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 refuses it.
            if (i + 2 >= segment.size()) return std::nullopt;
            const int high = HexValue(segment[i + 1]);
            const int low = HexValue(segment[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // The result is not scanned again, so "%2B" gives a real '+' rather than a space.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "empty";
    if (name.size() > kMaxNameBytes) return "longer than 32 bytes";
    for (size_t i = 0; i < name.size();) {
        char32_t codePoint = 0;
        const size_t length = Utf8Sequence(name, i, codePoint);
        if (length == 0) return "not UTF-8";
        if (IsControl(codePoint)) return "holds a control character";
        if (codePoint == U'|') return "holds a '|'";
        i += length;
    }
    return {};
}

std::optional<int32_t> ParseScore(std::string_view text) {
    // Index of the first digit. A lone "-" has size 1 and index 1, so the next line refuses it
    // just as it does empty text.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches overflow: "2147483648" is all digits but does not fit, while "-2147483648" does.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, as \x5c, so a literal "\x0a" in the input cannot be
        // mistaken for an escaped line feed.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace lr::leaderboard
