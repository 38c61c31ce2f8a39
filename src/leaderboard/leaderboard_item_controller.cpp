/*
 * Writes one board record into a row's two labels and colours them by rank. Both Awake and OnSetup
 * go through BindLabels, which makes sure the labels belong to this row and remembers their first
 * colours, so a row can be filled again and again from a pool.
 */
#include "leaderboard/leaderboard_item_controller.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace lr {

namespace {

UiText* OwnLabel(const Handle<UiText>& handle, SceneObject& row, const char* name) {
    UiText* label = handle.Get();
    // A label outside this row belongs to another one, and writing to it would change the wrong
    // row; the search by name then finds the row's own.
    if (label && label->Object().IsSelfOrDescendantOf(row)) return label;
    SceneObject* child = row.FindChild(name);
    return child ? child->GetComponent<UiText>() : nullptr;
}

}  // namespace

void LeaderboardItemController::Awake() {
    BindLabels();
}

void LeaderboardItemController::BindLabels() {
    usernameTxt = OwnLabel(usernameTxt, Object(), kUsernameName);
    scoreTxt = OwnLabel(scoreTxt, Object(), kScoreName);
    // Taken once, before OnSetup first paints the labels. Read again later, a reused row would
    // take a rank colour, such as the red of rank 1, for the template's.
    if (!templateColoursKept_) {
        if (UiText* name = usernameTxt.Get()) usernameColour_ = name->color;
        if (UiText* score = scoreTxt.Get()) scoreColour_ = score->color;
        templateColoursKept_ = true;
    }
}

void LeaderboardItemController::OnSetup(int indexRank, const PlayerLeaderboardData& data) {
    static constexpr Color kRankColours[] = {
        {1, 0, 0, 1}, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, {0, 0, 1, 1}, {0, 1, 0, 1},
        {1, 0, 1, 1},
    };
    BindLabels();
    Object().SetLocalScale({1, 1, 1});
    UiText* name = usernameTxt.Get();
    UiText* score = scoreTxt.Get();
    if (name) name->text = std::to_string(indexRank) + ". " + data.Name();
    if (score) score->text = "Score: " + std::to_string(data.BestScore());
    // A pooled row that showed a top-five rank before goes back to the template's colour.
    const bool top = indexRank >= 1 && indexRank <= 5;
    if (name) name->color = top ? kRankColours[indexRank - 1] : usernameColour_;
    if (score) score->color = top ? kRankColours[indexRank - 1] : scoreColour_;
}

}  // namespace lr
