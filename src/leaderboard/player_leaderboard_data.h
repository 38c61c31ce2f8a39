#pragma once
// One row of the online leaderboard and the order rows are shown in.

#include <string>

namespace lr {

/// A name on the board with the best score the board keeps for it.
class PlayerLeaderboardData {
  public:
    PlayerLeaderboardData() = default;
    PlayerLeaderboardData(std::string name, int bestScore)
        : name_(std::move(name)), bestScore_(bestScore) {}

    /// The user name as the service returned it.
    const std::string& Name() const { return name_; }
    /// The score stored on the board.
    int BestScore() const { return bestScore_; }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetBestScore(int bestScore) { bestScore_ = bestScore; }

  private:
    std::string name_;
    int bestScore_ = 0;
};

/// Orders records best score first: Compare is 1 when x scored lower than y, -1 when higher,
/// 0 when equal.
struct PlayerLeaderboardDataComparer {
    static int Compare(const PlayerLeaderboardData& x, const PlayerLeaderboardData& y) {
        if (x.BestScore() < y.BestScore()) return 1;
        if (x.BestScore() > y.BestScore()) return -1;
        return 0;
    }
    /// As a "comes before" predicate for the standard sorts.
    bool operator()(const PlayerLeaderboardData& x, const PlayerLeaderboardData& y) const {
        return Compare(x, y) < 0;
    }
};

}  // namespace lr
