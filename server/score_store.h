#pragma once
// Where the boards are kept. The server talks to storage only through this interface, so a
// networked database can take over from the embedded one without touching the HTTP side.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lr::leaderboard {

/// One name on a board with its best score.
struct BoardEntry {
    std::string name;
    int32_t score = 0;
};

/// Storage of the best score per name per board. Boards are told apart by an id (the server
/// uses the board's public code; write codes are never stored). Every call may come from any
/// of the server's threads at once.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    /// Keeps `score` for `name` on `board` when the name is new there or the score beats the
    /// one kept. Returns only once the result is durable (it survives the process being
    /// killed); false when it could not be stored.
    virtual bool Submit(std::string_view board, std::string_view name, int32_t score) = 0;

    /// Replaces `entries` with every name on `board`, best score first; names with equal scores
    /// in the order they reached that score. False when the board could not be read.
    virtual bool ReadBoard(std::string_view board, std::vector<BoardEntry>& entries) = 0;
};

}  // namespace lr::leaderboard
