/*
 * Decodes, encodes and walks UTF-8 by byte offset, keeping no state between calls. Reading goes
 * through one strict decoder that reports a malformed sequence as length 0, and the callers choose
 * what that means: DecodeUtf8 yields U+FFFD and moves one byte, SanitizeSingleLine drops the byte.
 * Counting, offsets and forward steps build on DecodeUtf8, so they agree on where code points
 * begin.
 */
#include "platform/ui/utf8.h"

namespace lr {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one sequence; `length` is 0 when the bytes at `pos` are malformed.
char32_t DecodeStrict(std::string_view s, size_t pos, size_t& length) {
    length = 0;
    auto c0 = static_cast<unsigned char>(s[pos]);
    if (c0 < 0x80) {
        length = 1;
        return c0;
    }
    size_t need;
    char32_t cp;
    char32_t minimum;
    if ((c0 & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this many bytes; the check after the loop
        // uses it to reject overlong forms, such as C0 80 for 0.
        need = 1, cp = c0 & 0x1F, minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        need = 2, cp = c0 & 0x0F, minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        need = 3, cp = c0 & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // The last byte needed is at pos + need, so it must lie below the size: a three-byte lead at 0
    // in a two-byte text gives 0 + 2 >= 2 and is truncated.
    if (pos + need >= s.size()) return kReplacement;
    for (size_t i = 1; i <= need; ++i) {
        auto c = static_cast<unsigned char>(s[pos + i]);
        if (!IsContinuation(c)) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are malformed.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    length = need + 1;
    return cp;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    size_t length;
    char32_t cp = DecodeStrict(text, pos, length);
    // A malformed byte still moves `pos` by one, which is what lets the loops over a text end.
    pos += length ? length : 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) DecodeUtf8(text, pos);
    return n;
}

size_t Utf8Offset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i) DecodeUtf8(text, pos);
    return pos;
}

size_t Utf8PreviousBoundary(std::string_view text, size_t pos) {
    if (pos == 0) return 0;
    if (pos > text.size()) return text.size();
    // Step back over continuation bytes, at most three, then check the sequence really ends
    // at `pos`; a malformed run steps back one byte at a time.
    size_t start = pos - 1;
    for (int i = 0; i < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start]));
         ++i)
        --start;
    size_t length;
    DecodeStrict(text, start, length);
    // For C3 A9 and pos 2, start is 0 and 0 + 2 == 2, so the result is 0. For 'a' then a stray 80,
    // the decode ends at 1, not 2, so the result is 1.
    return length && start + length == pos ? start : pos - 1;
}

size_t Utf8NextBoundary(std::string_view text, size_t pos) {
    if (pos >= text.size()) return text.size();
    DecodeUtf8(text, pos);
    return pos;
}

std::string SanitizeSingleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length;
        char32_t cp = DecodeStrict(text, pos, length);
        // The length, not the code point, tells malformed input apart, so a U+FFFD properly
        // encoded in the text is kept.
        if (!length) {
            ++pos;
            continue;
        }
        pos += length;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace lr
