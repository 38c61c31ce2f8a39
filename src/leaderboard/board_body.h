#pragma once
// The board as the leaderboard service sends it: one "name|score" record a line.

#include <string_view>
#include <vector>

#include "leaderboard/player_leaderboard_data.h"

namespace lr {

/// What a fetch response holds.
struct BoardBody {
    /// The records that read, best score first; equal scores in the order they came.
    std::vector<PlayerLeaderboardData> records;
    /// Non-empty lines that did not read as a record.
    int skipped = 0;
    /// Line number (from 1) of the first of those; 0 when none.
    int firstSkippedLine = 0;
};

/// Reads a fetch response: records separated by line feeds, empty lines skipped, fields split
/// at "|" with fields past the second ignored; the name is field 0 as it stands, the score
/// field 1 as a decimal integer in 32-bit range (white space around it and one sign allowed).
/// A line that does not read so is skipped and counted.
BoardBody ReadBoardBody(std::string_view data);

}  // namespace lr
