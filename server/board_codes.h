#pragma once
// The boards a server keeps, each reached by a write code and a read code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr::leaderboard {

/// One board. The private code is the write secret: it appears only in post addresses and is
/// never logged, shown or stored. The public code reads the board and names it in storage.
struct BoardCodes {
    std::string privateCode;
    std::string publicCode;
};

/// Parses "PRIVATE:PUBLIC". Codes are 1 to 128 characters of letters, digits, "-" and "_", and
/// the two differ. On failure returns none and says why in `error` (without the codes).
std::optional<BoardCodes> ParseBoardCodes(std::string_view text, std::string& error);

/// Reads the "board=PRIVATE:PUBLIC" lines of a settings file (other keys, blank lines and "#"
/// comments are skipped). False with `error` set when the file cannot be read or a board line
/// is malformed.
bool ReadBoardsFile(const std::string& path, std::vector<BoardCodes>& boards, std::string& error);

/// Equality that takes the same time wherever the texts differ, for comparing secrets.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace lr::leaderboard
