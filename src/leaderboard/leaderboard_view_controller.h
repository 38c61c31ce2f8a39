#pragma once
// The leaderboard panel of the gameplay scene's menus.

#include <string>
#include <vector>

#include "leaderboard/player_leaderboard_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class LeaderboardItemController;
class SceneObject;
class UiInputField;
class UiText;

/// The leaderboard panel. Opened by the screens controller (activate the panel's object, then
/// OnShow): it probes the service, shows the offline panel when it cannot be reached, asks a
/// first-time player for a user name (checked against the name pattern, then looked up on the
/// board), and shows the board best first, one row every `rowInterval` seconds, with the
/// player's own rank and score repeated in two labels. Network work goes through the
/// registry's LeaderboardManager, whose routines outlive this panel; answers that arrive after
/// the panel was closed are dropped.
///
/// Every reference is scene data; the row template needs a LeaderboardItemController.
class LeaderboardViewController final : public BehaviourOf<LeaderboardViewController> {
  public:
    /// Shown when the typed name does not fit the pattern (or holds a "|").
    static constexpr const char* kInvalidNameText = "Please Choose A Different Username !";
    /// Shown when the name is already on the board.
    static constexpr const char* kNameTakenText = "The Username Already Exists !";
    /// The name pattern, matched against the whole text as typed.
    static constexpr const char* kNamePattern = R"(^[A-z][A-z|\.|\s]+$)";
    /// Longest name taken at entry, in characters (the service keeps names of up to 32 bytes,
    /// and the pattern admits ASCII only).
    static constexpr int kMaxNameLength = 32;

    Handle<SceneObject> noInternetConectionView;
    Handle<SceneObject> setUsernameView;
    Handle<UiInputField> usernameInput;
    Handle<UiText> errorTxt;
    Handle<SceneObject> leaderboardView;
    Handle<UiText> localUsernameTxt;
    Handle<UiText> localLevelTxt;
    Handle<SceneObject> contentTrans;
    Handle<SceneObject> leaderboardItemTemplate;
    /// Every row ever made, in the order they were made (the row pool).
    std::vector<Handle<LeaderboardItemController>> listLeaderboardItemControl;
    /// Seconds of game time between two rows appearing.
    float rowInterval = 0.05f;

    LeaderboardViewController() = default;
    LeaderboardViewController(const LeaderboardViewController& other);

    /// True when `text` passes the entry checks: the name pattern, no "|", not too long.
    static bool IsAcceptableName(const std::string& text);

    /// Called each time the panel is opened.
    void OnShow();
    /// The name panel's confirm button.
    void ConfirmBtn();
    /// The close button: hides the panel.
    void CloseBtn();
    /// Clears the list, then fetches the board and shows it.
    void CreateItemsAndSetLocalUser();
    /// A free row from the pool, or a new one.
    LeaderboardItemController* GetLeaderboardItemControl();

    /// One shown row, as the run report lists it.
    struct ShownRow {
        int rank;
        std::string name;
        int score;
    };
    /// The rows built for the latest board (kept after the panel closes; emptied when the next
    /// board is asked for; empty until a board was shown).
    const std::vector<ShownRow>& ShownRows() const { return shownRows_; }
    /// Grows whenever ShownRows() changes (a cheap way to notice it).
    size_t ShownRowsVersion() const { return shownRowsVersion_; }

  private:
    void OnConnected(bool isConnect);
    void OnNameChecked(const std::string& name, bool isExists);
    void ShowError(const char* text);
    Routine BuildingRows(std::vector<PlayerLeaderboardData> list, int count);

    std::vector<ShownRow> shownRows_;
    size_t shownRowsVersion_ = 0;
    unsigned boardRequest_ = 0;  // numbers the boards asked for; only the latest is built
    RoutineHandle building_;
};

}  // namespace lr
