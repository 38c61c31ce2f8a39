/*
 * Drives the leaderboard panel through a chain of callbacks. OnShow asks for a connection probe,
 * and OnConnected picks the offline, name or board view. ConfirmBtn checks a typed name and has it
 * looked up, and OnNameChecked saves and posts it. Both ways to the board end in
 * CreateItemsAndSetLocalUser, which empties the list and fetches; BuildingRows then fills pooled
 * rows over time. The callbacks hold a handle to the panel, not a bare pointer, and look it up
 * again when the answer comes.
 */
#include "leaderboard/leaderboard_view_controller.h"

#include <algorithm>
#include <regex>

#include "leaderboard/leaderboard_item_controller.h"
#include "leaderboard/leaderboard_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace lr {

namespace {

void Show(const Handle<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

std::string Trimmed(const std::string& text) {
    static constexpr const char* kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

// Copies the scene references and the interval only. The row pool, shown rows, request number and
// build routine stay at their defaults, so a copy never reuses the rows of the panel it came from.
LeaderboardViewController::LeaderboardViewController(const LeaderboardViewController& other)
    : BehaviourOf<LeaderboardViewController>(other),
      noInternetConectionView(other.noInternetConectionView),
      setUsernameView(other.setUsernameView),
      usernameInput(other.usernameInput),
      errorTxt(other.errorTxt),
      leaderboardView(other.leaderboardView),
      localUsernameTxt(other.localUsernameTxt),
      localLevelTxt(other.localLevelTxt),
      contentTrans(other.contentTrans),
      leaderboardItemTemplate(other.leaderboardItemTemplate),
      rowInterval(other.rowInterval) {}

bool LeaderboardViewController::IsAcceptableName(const std::string& text) {
    // Built on the first call and kept, since compiling a regex is costly. The pattern needs at
    // least two characters: "A" fails and "Al" passes, while "Al3" fails because digits are not in
    // the set.
    static const std::regex pattern(kNamePattern);
    // The pattern lets "|" through, but the board's text format splits records on it: such a
    // name could never be read back, so it is refused here.
    if (text.find('|') != std::string::npos) return false;
    // Counts the text as typed, so trailing spaces use up length too.
    if (text.size() > static_cast<size_t>(kMaxNameLength)) return false;
    return std::regex_match(text, pattern);
}

void LeaderboardViewController::OnShow() {
    if (UiText* error = errorTxt.Get()) error->Object().SetActive(false);
    LeaderboardManager* leaderboard = LeaderboardService();
    // A registry without the service is shown as being offline.
    if (!leaderboard) {
        OnConnected(false);
        return;
    }
    Handle<LeaderboardViewController> self(this);
    leaderboard->CheckConnectedInternet([self](bool isConnect) {
        if (LeaderboardViewController* view = self.Get(); view && view->IsActiveAndEnabled()) {
            view->OnConnected(isConnect);
        }
    });
}

void LeaderboardViewController::OnConnected(bool isConnect) {
    if (!isConnect) {
        Show(noInternetConectionView, true);
        return;
    }
    Show(noInternetConectionView, false);
    LeaderboardManager* leaderboard = LeaderboardService();
    if (leaderboard && leaderboard->IsSetUsername()) {
        // BuildingRows writes these labels only when it reaches the player's own row. Cleared
        // here, they do not show an old rank while the board loads, or when the player is not
        // among the rows shown.
        if (UiText* own = localUsernameTxt.Get()) own->text.clear();
        if (UiText* own = localLevelTxt.Get()) own->text.clear();
        Show(setUsernameView, false);
        Show(leaderboardView, true);
        CreateItemsAndSetLocalUser();
    } else {
        Show(setUsernameView, true);
        Show(leaderboardView, false);
    }
}

void LeaderboardViewController::ShowError(const char* text) {
    if (UiText* error = errorTxt.Get()) {
        error->text = text;
        error->Object().SetActive(true);
    }
}

void LeaderboardViewController::ConfirmBtn() {
    UiInputField* input = usernameInput.Get();
    if (!input) return;
    if (!IsAcceptableName(input->Text())) {
        ShowError(kInvalidNameText);
        return;
    }
    // An accepted name cannot begin with white space, so only the end is trimmed: "Ann  " becomes
    // "Ann". The field is updated as well, so the player sees the name that is looked up.
    const std::string name = Trimmed(input->Text());
    input->SetText(name);
    LeaderboardManager* leaderboard = LeaderboardService();
    if (!leaderboard) return;
    Handle<LeaderboardViewController> self(this);
    // The name travels with the callback because the field may be edited before the answer
    // arrives. If the fetch fails there is no answer, so the name view stays and nothing is saved.
    leaderboard->CheckUsernameExists(name, [self, name](bool isExists) {
        if (LeaderboardViewController* view = self.Get(); view && view->IsActiveAndEnabled()) {
            view->OnNameChecked(name, isExists);
        }
    });
}

void LeaderboardViewController::OnNameChecked(const std::string& name, bool isExists) {
    if (isExists) {
        ShowError(kNameTakenText);
        return;
    }
    if (UiText* error = errorTxt.Get()) error->Object().SetActive(false);
    Show(setUsernameView, false);
    Show(leaderboardView, true);
    // Must come before the post, which reads the name back from the preferences, and before the
    // list is built, which uses it to find the player's row.
    PreferenceStore::Instance().SetString(LeaderboardManager::SAVED_USER_NAME_PPK, name);
    if (LeaderboardManager* leaderboard = LeaderboardService()) {
        leaderboard->SetPlayerLeaderboardData();
    }
    CreateItemsAndSetLocalUser();
}

void LeaderboardViewController::CloseBtn() {
    Object().SetActive(false);
}

void LeaderboardViewController::CreateItemsAndSetLocalUser() {
    // Hiding a row is what returns it to the pool; GetLeaderboardItemControl hands out inactive
    // rows.
    for (const auto& row : listLeaderboardItemControl) {
        if (LeaderboardItemController* item = row.Get()) item->Object().SetActive(false);
    }
    shownRows_.clear();
    ++shownRowsVersion_;
    // A build still waiting between two rows would otherwise go on adding old records to the list
    // just cleared.
    StopRoutine(building_);
    LeaderboardManager* leaderboard = LeaderboardService();
    if (!leaderboard) return;
    const int maxUser = leaderboard->MaxUser();
    // Only the latest board asked for is built: an answer to an earlier opening (closed and
    // opened again meanwhile) would otherwise add its rows to the new list.
    const unsigned request = ++boardRequest_;
    Handle<LeaderboardViewController> self(this);
    leaderboard->GetPlayerLeaderboardData(
        [self, maxUser, request](std::vector<PlayerLeaderboardData> list) {
            LeaderboardViewController* view = self.Get();
            if (!view || !view->IsActiveAndEnabled() || request != view->boardRequest_) return;
            int count = static_cast<int>(list.size());
            // With a limit of 100, a board of 250 gives 100 rows and one of 30 gives 30. Negative
            // limits other than -1 give no rows.
            if (maxUser != -1) count = std::clamp(maxUser, 0, count);
            view->building_ = view->StartRoutine(view->BuildingRows(std::move(list), count));
        });
}

// The list is taken by value so that the routine owns it: the waits between rows outlast the
// callback that delivered it. `count` must not exceed its size, which the caller's clamp ensures.
Routine LeaderboardViewController::BuildingRows(std::vector<PlayerLeaderboardData> list,
                                                int count) {
    const std::string savedName = LeaderboardManager::SavedUsername();
    for (int i = 0; i < count; ++i) {
        LeaderboardItemController* item = GetLeaderboardItemControl();
        if (!item) co_return;
        if (SceneObject* content = contentTrans.Get()) item->Object().SetParent(content, false);
        // Marks the row as taken; left inactive, it would be handed out again for the next rank.
        item->Object().SetActive(true);
        const PlayerLeaderboardData& data = list[static_cast<size_t>(i)];
        const int rank = i + 1;
        item->OnSetup(rank, data);
        // Recorded row by row, with the version raised each time, so a reader halfway through the
        // build sees just the rows that have appeared.
        shownRows_.push_back({rank, data.Name(), data.BestScore()});
        ++shownRowsVersion_;
        if (data.Name() == savedName) {
            if (UiText* own = localUsernameTxt.Get()) {
                own->text = std::to_string(rank) + ". " + data.Name();
            }
            if (UiText* own = localLevelTxt.Get()) {
                own->text = "Score: " + std::to_string(data.BestScore());
            }
        }
        // The first row needs no wait; at 0.05 seconds a row, the hundredth appears about five
        // seconds after it.
        co_await WaitSeconds{rowInterval};
    }
}

// Searches from the oldest row, so reuse follows creation order, and clones the template only when
// no row is free. The pool therefore grows to the longest list shown and is not shrunk here. Gives
// null without a template or when the clone lacks the row behaviour, and BuildingRows then stops.
LeaderboardItemController* LeaderboardViewController::GetLeaderboardItemControl() {
    for (const auto& row : listLeaderboardItemControl) {
        LeaderboardItemController* item = row.Get();
        if (item && !item->Object().ActiveInHierarchy()) return item;
    }
    SceneObject* original = leaderboardItemTemplate.Get();
    if (!original) return nullptr;
    SceneObject& clone = GetScene().Instantiate(*original);
    clone.SetPosition({0, 0, 0});
    clone.SetLocalEulerAngles({0, 0, 0});
    // A new row is handed over inactive, like a reused one, so the caller activates both in the
    // same way.
    clone.SetActive(false);
    auto* item = clone.GetComponent<LeaderboardItemController>();
    if (item) listLeaderboardItemControl.emplace_back(item);
    return item;
}

}  // namespace lr
