#pragma once
// What the leaderboard accepts as a name and a score, and how names arrive in a request path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr::leaderboard {

/// Longest name kept, in bytes of UTF-8.
inline constexpr size_t kMaxNameBytes = 32;

/// Decodes one path segment written in web-form escaping: "+" is a space, "%xx" (either case)
/// is the byte xx, every other byte stands for itself. None when a "%" is not followed by two
/// hex digits.
std::optional<std::string> DecodeFormSegment(std::string_view segment);

/// Empty when `name` may go on a board; otherwise why not ("empty", "longer than 32 bytes",
/// "not UTF-8", "holds a control character", "holds a '|'"). A line feed is a control character.
std::string NameProblem(std::string_view name);

/// The score written as decimal digits with an optional leading "-", within 32-bit signed range;
/// none for anything else (empty, a "+", spaces, other characters, out of range).
std::optional<int32_t> ParseScore(std::string_view text);

/// `text` made safe for one log line: printable ASCII as is, every other byte as "\xNN".
std::string Printable(std::string_view text);

}  // namespace lr::leaderboard
