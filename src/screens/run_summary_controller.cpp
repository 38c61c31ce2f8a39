/*
 * Switches the home and game-over elements as the game state changes, and refreshes their texts
 * each frame while they are shown. The first Playing state notes the best score and arms the
 * comparison; GameOver disarms it and compares the run with that noted score. The result stays in
 * newBest_ until the next GameOver.
 */
#include "screens/run_summary_controller.h"

#include <string>

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "screens/panel_toggles.h"
#include "screens/screen_text.h"
#include "services/character_info.h"
#include "services/character_manager.h"

namespace lr {

namespace {

// Falls back to an empty name when the services, the car manager or the selected car's info is
// absent.
std::string SelectedCarName() {
    ServicesManager* services = ServicesManager::Instance.Get();
    CharacterManager* cars = services ? services->CharacterManager() : nullptr;
    if (!cars) return {};
    CharacterInfo* info = cars->Info(cars->SelectedIndex());
    return info ? info->characterName : std::string();
}

}  // namespace

void RunSummaryController::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this,
                                            &RunSummaryController::GameManager_GameStateChanged);
}

void RunSummaryController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this,
                                              &RunSummaryController::GameManager_GameStateChanged);
}

void RunSummaryController::Start() {
    // After a restart the home texts stay hidden from the start.
    Show(homeInfo, !GameManager::isRestart);
    ShowObjectOf(runScoreTxt, false);
    Show(newBestBadge, false);
    Show(gameOverDim, false);
}

void RunSummaryController::Update() {
    ScoreManager* score = ScoreService();
    // Hidden home texts are not formatted or written.
    if (IsShown(homeInfo)) {
        if (CoinManager* coins = CoinService())
            SetText(homeCoinsTxt, std::to_string(coins->Coins()));
        if (score) SetText(homeBestTxt, "BEST " + FormatDuration(score->BestScore()));
        SetText(homeCarTxt, SelectedCarName());
    }
    if (score && IsShown(runScoreTxt)) SetText(runScoreTxt, FormatDuration(score->Score()));
}

void RunSummaryController::GameManager_GameStateChanged(GameState state) {
    if (state == GameState::Playing) {
        Show(homeInfo, false);
        ShowObjectOf(runScoreTxt, false);
        Show(newBestBadge, false);
        Show(gameOverDim, false);
        // Kept across a revive: the run goes on.
        if (!newBestArmed_) {
            // Without a score service the best counts as 0; ComposeRunScore then reads the run as
            // 0 too, so no badge shows.
            ScoreManager* score = ScoreService();
            bestAtStart_ = score ? score->BestScore() : 0;
            newBestArmed_ = true;
        }
    }
    if (state == GameState::GameOver) {
        Show(gameOverDim, true);
        // Lets the next Playing state note the best score afresh.
        newBestArmed_ = false;
        ComposeRunScore();
    }
}

void RunSummaryController::ComposeRunScore() {
    // Written and shown in the game-over panel at once, while the panel itself waits hidden for
    // kGameOverDelay (the menu shows it): the score is final, and the UI makes the panel's
    // glyphs ready meanwhile.
    ScoreManager* score = ScoreService();
    int run = score ? score->Score() : 0;
    // Compared with the best noted when play began, so it does not matter whether the score
    // service has already stored this run. Equalling the best earns no badge.
    newBest_ = run > bestAtStart_;
    SetText(runScoreTxt, FormatDuration(run));
    ShowObjectOf(runScoreTxt, true);
    Show(newBestBadge, newBest_);
}

}  // namespace lr
