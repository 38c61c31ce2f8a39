// URL escaping both ways: every byte string escapes, in either style, to a well-formed URL
// component, and decoding that component gives back exactly the bytes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/url_escape.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What a server does with the component: "%XX" to its byte and, for forms, "+" to a space.
std::string Decode(std::string_view escaped, bool form) {
    std::string out;
    for (size_t i = 0; i < escaped.size(); ++i) {
        char c = escaped[i];
        if (c == '%') {
            if (i + 2 >= escaped.size()) std::abort();  // a cut-off escape
            int hi = HexValue(escaped[i + 1]), lo = HexValue(escaped[i + 2]);
            if (hi < 0 || lo < 0) std::abort();
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (form && c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (lr::UrlEscapeStyle style : {lr::UrlEscapeStyle::Rfc3986, lr::UrlEscapeStyle::Form}) {
        std::string escaped = lr::UrlEscape(text, style);
        const bool form = style == lr::UrlEscapeStyle::Form;
        for (char c : escaped) {
            auto b = static_cast<unsigned char>(c);
            // Nothing that ends or splits a component survives unescaped.
            if (b <= 32 || b >= 127 || c == '&' || c == '=' || c == '?' || c == '#' || c == '/')
                std::abort();
            if (!form && c == '+') std::abort();
        }
        if (Decode(escaped, form) != text) std::abort();
    }
    return 0;
}
