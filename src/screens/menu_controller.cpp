#include "screens/menu_controller.h"

#include "ads/ad_manager.h"
#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/system/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/picture.h"
#include "platform/ui/ui_registry.h"
#include "screens/panel_toggles.h"
#include "screens/picture_fitter.h"
#include "screens/rewarded_coins_controller.h"
#include "screens/screen_text.h"
#include "services/date_time_code.h"

namespace lr {

// --- Lifecycle -------------------------------------------------------------------------------

void MenuController::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &MenuController::GameManager_GameStateChanged);
}

void MenuController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &MenuController::GameManager_GameStateChanged);
}

void MenuController::Start() {
    if (!GameManager::isRestart) {
        // Home screen: no run has ended yet in this process.
        ShowObjectOf(rewardedCoinsControl, false);
        Show(gameOverUI, true);
        ShowObjectOf(bestScoreTxt, false);
        ShowObjectOf(shareImage, false);
        Show(freeCoinsBtn, false);
        ShowObjectOf(dailyRewardBtn, false);
        Show(restartBtn, false);
        Show(shareBtn, false);
        Show(playBtn, true);
    }
    Show(leaderboardPanel, false);
}

void MenuController::Update() {
    RefreshSwitches();
    if (ScoreManager* score = ScoreService())
        SetText(bestScoreTxt, "BEST: " + FormatDuration(score->BestScore()));
    // Reading the reward record allocates (its text outgrows the short-string buffer): only
    // while the button is on screen, so frames of play allocate nothing.
    if (IsShown(dailyRewardBtn)) RefreshDailyReward();
    if (crashPicture_ == CrashPicture::Awaited) TakePreparedCrashPicture();
    PressMenuButtonOnEnter();
}

// --- Per-frame refresh -----------------------------------------------------------------------

void MenuController::RefreshSwitches() {
    SoundManager* sound = SoundService();
    if (!sound) return;
    bool musicOff = sound->IsMusicOff();
    Show(musicOffBtn, musicOff);
    Show(musicOnBtn, !musicOff);
    bool muted = sound->IsMuted();
    Show(soundOnBtn, !muted);
    Show(soundOffBtn, muted);
}

void MenuController::RefreshDailyReward() {
    DailyRewardManager* reward = DailyRewardService();
    const bool available = reward && reward->CanRewardNow();
    if (available) {
        SetText(dailyRewardText, kDailyRewardReadyText);
    } else if (reward) {
        double left = static_cast<double>(reward->TimeUntilNextReward()) / kTicksPerSecond;
        SetText(dailyRewardText, FormatRewardCountdown(left));
    }
    if (UiButton* button = dailyRewardBtn.Get()) button->interactable = available;
}

void MenuController::PressMenuButtonOnEnter() {
    Input& input = GetInput();
    if (!input.KeyPressed(Key::Enter)) return;
    // Enter belongs to a text field while one is being typed in.
    if (GetScene().Extension<UiRegistry>().focused.Get()) return;
    for (const Handle<SceneObject>* target : {&playBtn, &restartBtn}) {
        if (!IsShown(*target)) continue;
        if (UiButton* button = target->Get()->GetComponent<UiButton>()) {
            button->Click();
            return;
        }
    }
}

// --- Game state ------------------------------------------------------------------------------

void MenuController::GameManager_GameStateChanged(GameState state) {
    if (state == GameState::Playing) {
        crashPicture_ = CrashPicture::None;
        Show(gameOverUI, false);
        ShowObjectOf(rewardedCoinsControl, false);
    }
    if (state == GameState::GameOver) StartRoutine(ShowGameOverUI(kGameOverDelay));
}

Routine MenuController::ShowGameOverUI(float delay) {
    // Composed while hidden, so the UI can make its glyphs and pictures ready during the wait.
    ShowObjectOf(gameNameTxt, false);
    ShowObjectOf(bestScoreTxt, true);
    Show(playBtn, false);
    Show(restartBtn, true);
    ShowObjectOf(dailyRewardBtn, true);
    Show(shareBtn, true);
    AdManager* ads = AdManager::Service();
    Show(freeCoinsBtn, ads && ads->IsRewardedVideoAdReady());
    RefreshDailyReward();
    GetReadyToShow(gameOverUI);
    // The crash picture goes in as soon as the worker has decoded it (see Update), so the UI
    // makes its copy at the size shown and uploads it during the wait: the panel's first frame
    // had taken 4-6 ms more for that. One still to be read is read when the panel shows.
    crashPicture_ = CrashPicture::Awaited;
    co_await WaitSeconds{delay};
    Show(gameOverUI, true);
    ads = AdManager::Service();
    Show(freeCoinsBtn, ads && ads->IsRewardedVideoAdReady());
    RefreshDailyReward();  // its first frame on screen already shows the right caption
    ShowObjectOf(shareImage, true);
    const bool pictured = crashPicture_ == CrashPicture::Shown;
    crashPicture_ = CrashPicture::None;
    if (GameManager* game = GameManager::Instance.Get(); game && !pictured)
        SetCrashPicture(game->LoadedScrenshot());
}

void MenuController::TakePreparedCrashPicture() {
    GameManager* game = GameManager::Instance.Get();
    TextureRef shot = game ? game->PreparedScreenshotIfDone() : nullptr;
    if (!shot) return;
    crashPicture_ = CrashPicture::Shown;
    SetCrashPicture(std::move(shot));
    if (UiPicture* picture = shareImage.Get()) GetReadyToShow(&picture->Object());
}

void MenuController::SetCrashPicture(TextureRef texture) {
    ShowObjectOf(shareImage, true);
    if (UiPicture* picture = shareImage.Get()) {
        picture->texture = std::move(texture);
        // Shaped to the picture now, so it is drawn (and made ready) at the size it keeps,
        // and its copy at that size is the only one made.
        if (auto* fitter = picture->Object().GetComponent<PictureFitter>()) fitter->Fit();
    }
}

// --- Rewards ---------------------------------------------------------------------------------

void MenuController::StartReward(float delay, int coins) {
    StartRoutine(RewardingCoins(delay, coins));
}

Routine MenuController::RewardingCoins(float delay, int coins) {
    if (RewardedCoinsController* panel = rewardedCoinsControl.Get())
        if (!panel->Object().ActiveSelf()) GetReadyToShow(&panel->Object());
    co_await WaitSeconds{delay};
    RewardedCoinsController* panel = rewardedCoinsControl.Get();
    if (!panel) {
        // A scene without the panel still pays: the whole reward at once.
        if (CoinManager* coinStore = CoinService()) coinStore->AddCoins(coins);
        co_return;
    }
    // The payout runs on the panel, so the panel hiding itself (or being hidden) ends it.
    panel->Object().SetActive(true);
    panel->StartRoutine(panel->Rewarding(coins));
}

// --- Button handlers -------------------------------------------------------------------------

void MenuController::PlayBtn() {
    if (GameManager* game = GameManager::Instance.Get()) game->PlayingGame();
}

void MenuController::RestartBtn(float delay) {
    if (GameManager* game = GameManager::Instance.Get()) game->LoadScene(GetScene().Name(), delay);
}

void MenuController::NativeShareBtn() {
    if (ShareManager* share = ShareService()) share->NativeShare();
}

void MenuController::RateAppBtn() {
    if (ShareManager* share = ShareService()) OpenUrl(share->AppUrl());
}

void MenuController::CharacterBtn() {
    if (GameManager* game = GameManager::Instance.Get())
        game->LoadScene("Character", kSceneLoadDelay);
}

void MenuController::UpgradeBtn() {
    if (GameManager* game = GameManager::Instance.Get())
        game->LoadScene("Upgrade", kSceneLoadDelay);
}

void MenuController::SettingBtn() {
    if (groupSwap_) StopRoutine(groupSwap_);
    groupSwap_ = StartRoutine(
        SwappingGroups(servicesAnim, servicesBtns_Hide, settingAnim, settingBtns_Show));
}

void MenuController::BackBtn() {
    if (groupSwap_) StopRoutine(groupSwap_);
    groupSwap_ = StartRoutine(
        SwappingGroups(settingAnim, settingBtns_Hide, servicesAnim, servicesBtns_Show));
}

Routine MenuController::SwappingGroups(Handle<UiAnimator> leaving, std::string hide,
                                       Handle<UiAnimator> coming, std::string show) {
    // One after the other, as the handlers' order says: the two groups share the same row.
    Play(leaving, hide);
    while (leaving && leaving->IsPlaying() && leaving->CurrentState() == hide) co_await NextFrame{};
    Play(coming, show);
}

void MenuController::ToggleSound() {
    if (SoundManager* sound = SoundService()) sound->ToggleMute();
}

void MenuController::ToggleMusic() {
    if (SoundManager* sound = SoundService()) sound->ToggleMusic();
}

void MenuController::LeaderboardBtn() {
    Show(leaderboardPanel, true);
    if (LeaderboardViewController* view = leaderboardViewController.Get()) view->OnShow();
}

void MenuController::DailyRewardBtn() {
    DailyRewardManager* reward = DailyRewardService();
    if (!reward) return;
    // The new interval starts before the payout, so the button shows the countdown at once.
    reward->ResetNextRewardTime();
    StartRoutine(RewardingCoins(0.5f, reward->GetRandomReward()));
}

void MenuController::FreeCoinsBtn() {
    Show(freeCoinsBtn, false);
    if (AdManager* ads = AdManager::Service()) ads->ShowRewardedVideoAd();
}

}  // namespace lr
