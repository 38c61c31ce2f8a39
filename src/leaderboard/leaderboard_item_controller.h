#pragma once
// One row of the leaderboard list.

#include "leaderboard/player_leaderboard_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class UiText;

/// A row: "<rank>. <name>" and "Score: <score>", both coloured by rank for the top five
/// (red, yellow, blue, green, magenta); from rank 6 the labels keep the template's colour.
class LeaderboardItemController final : public BehaviourOf<LeaderboardItemController> {
  public:
    /// Names of the two label objects under the row (found there when a clone's handles still
    /// point at the template's labels).
    static constexpr const char* kUsernameName = "UsernameTxt";
    static constexpr const char* kScoreName = "ScoreTxt";

    Handle<UiText> usernameTxt;
    Handle<UiText> scoreTxt;

    /// Fills the row for `indexRank` (from 1) with `data`.
    void OnSetup(int indexRank, const PlayerLeaderboardData& data);

  protected:
    void Awake() override;

  private:
    void BindLabels();
    bool templateColoursKept_ = false;
    Color usernameColour_, scoreColour_;  // the template's colours, for ranks 6 and above
};

}  // namespace lr
