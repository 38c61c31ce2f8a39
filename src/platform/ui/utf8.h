#pragma once
// UTF-8 helpers for text drawing and editing.

#include <cstddef>
#include <string>
#include <string_view>

namespace lr {

/// Reads the code point starting at byte `pos` of `text` and moves `pos` past it. A malformed
/// or truncated sequence reads as U+FFFD and moves `pos` by one byte. `pos` must be < size.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

/// Appends `codepoint` as UTF-8 (U+FFFD for surrogates and values past U+10FFFF).
void AppendUtf8(std::string& out, char32_t codepoint);

/// Number of code points in `text` (each malformed byte counts as one).
size_t Utf8Length(std::string_view text);

/// Byte offset of code point number `index` (the size when `index` is past the end).
size_t Utf8Offset(std::string_view text, size_t index);

/// Byte offset of the code point boundary before `pos` (0 at the start).
size_t Utf8PreviousBoundary(std::string_view text, size_t pos);

/// Byte offset of the code point boundary after `pos` (the size at the end).
size_t Utf8NextBoundary(std::string_view text, size_t pos);

/// `text` made safe for a single-line field: valid UTF-8 only (malformed bytes dropped), no
/// control characters (line breaks and tabs included).
std::string SanitizeSingleLine(std::string_view text);

}  // namespace lr
