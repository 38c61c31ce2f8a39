/*
 * Accepts a link by its scheme and the absence of control bytes, without parsing host or path.
 */
#include "platform/system/web_link.h"

namespace lr {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    for (char ch : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast and
        // be refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace lr
