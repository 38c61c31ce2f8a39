#pragma once

#include <string>
#include <string_view>

namespace lr {

/// How `UrlEscape` writes the bytes it must escape.
enum class UrlEscapeStyle {
    /// RFC 3986 component escaping: letters, digits and "-._~" are kept, every other byte
    /// (space included) becomes "%XX" with upper-case hex digits.
    Rfc3986,
    /// Classic web-form escaping, as game engines have long done it: a space becomes "+",
    /// bytes below 32 or above 126 and the characters @ " ' ` & ; : < > = ? / \ ! # % + $ , { }
    /// | ^ [ ] become "%xx" with lower-case hex digits; letters, digits and "( ) * - . _ ~" are
    /// kept. Use it for services that decode "+" as a space.
    Form,
};

/// `text` escaped for use as one component (path segment or query value) of a URL. The input
/// is taken as bytes, so UTF-8 text is escaped byte by byte ("ü" gives "%C3%BC") and invalid
/// UTF-8 still yields a well-formed URL component. An empty text gives an empty string.
std::string UrlEscape(std::string_view text, UrlEscapeStyle style = UrlEscapeStyle::Rfc3986);

}  // namespace lr
