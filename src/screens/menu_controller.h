#pragma once
// The menu panel of the gameplay scene: the home screen before the first run, the game-over
// screen after a run, with the services and settings button groups.

#include <string>

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/texture.h"

namespace lr {

class SceneObject;
class UiAnimator;
class UiButton;
class UiPicture;
class UiText;
class LeaderboardViewController;
class RewardedCoinsController;

/// The menu / game-over part of the screens, on the screens' canvas object beside UIManager.
/// At the first frame of a home screen (no run has ended yet in this process) it composes
/// `gameOverUI` as the home screen; 0.5 s after GameOver it composes it as the game-over screen
/// (best score, crash picture, restart, share, daily reward, free coins when a video is ready).
/// Entering Playing hides the panel and the coin reward panel. Every frame it follows the sound
/// switches, the best score and the daily reward. It carries the handlers of the panel's buttons.
/// References are scene data; an unwired one reads none and the step that needs it is skipped.
class MenuController final : public BehaviourOf<MenuController> {
  public:
    /// Caption of the daily reward button while the reward can be claimed.
    static constexpr const char* kDailyRewardReadyText = "Grap";
    /// Seconds after GameOver at which the game-over screen appears.
    static constexpr float kGameOverDelay = 0.5f;
    /// Seconds the menu waits before loading the car and upgrade scenes.
    static constexpr float kSceneLoadDelay = 0.5f;

    Handle<SceneObject> gameOverUI;
    Handle<UiText> gameNameTxt;
    Handle<UiText> bestScoreTxt;
    Handle<UiPicture> shareImage;  ///< shows the crash screenshot
    Handle<SceneObject> freeCoinsBtn;
    Handle<UiButton> dailyRewardBtn;
    Handle<UiText> dailyRewardText;
    Handle<SceneObject> playBtn, restartBtn, shareBtn;
    Handle<SceneObject> soundOnBtn, soundOffBtn;
    Handle<SceneObject> musicOnBtn, musicOffBtn;
    Handle<LeaderboardViewController> leaderboardViewController;
    /// The coin reward panel (its object is shown and hidden by this controller).
    Handle<RewardedCoinsController> rewardedCoinsControl;
    /// The scene object of the leaderboard screen (shown and hidden by this controller).
    Handle<SceneObject> leaderboardPanel;

    /// Names of the animation states the settings and services groups play.
    std::string servicesBtns_Show = "servicesBtns_Show";
    std::string servicesBtns_Hide = "servicesBtns_Hide";
    std::string settingBtns_Hide = "settingBtns_Hide";
    std::string settingBtns_Show = "settingBtns_Show";
    Handle<UiAnimator> settingAnim;
    Handle<UiAnimator> servicesAnim;

    /// Pays `coins` through the coin reward panel: after `delay` seconds of game time the panel
    /// is shown and counts them into the balance one by one (RewardedCoinsController). Every
    /// coin reward of the gameplay scene comes this way (free coins after a rewarded video, the
    /// daily reward). The payout belongs to the panel: a restart or entering Playing hides it
    /// and keeps only the coins counted so far. Without a panel the whole amount is credited at
    /// once.
    void StartReward(float delay, int coins);

    // --- Button handlers (bound in the scene data; no code calls them) --------------------
    void PlayBtn();
    /// Reloads the active scene after `delay` seconds (the delay is set on the button).
    void RestartBtn(float delay);
    void NativeShareBtn();
    void RateAppBtn();
    void CharacterBtn();
    void UpgradeBtn();
    void SettingBtn();
    void BackBtn();
    void ToggleSound();
    void ToggleMusic();
    void LeaderboardBtn();
    void DailyRewardBtn();
    void FreeCoinsBtn();

    /// Handler of GameManager::GameStateChanged (subscribed while enabled).
    void GameManager_GameStateChanged(GameState state);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void RefreshSwitches();
    void RefreshDailyReward();
    void PressMenuButtonOnEnter();
    Routine ShowGameOverUI(float delay);
    /// Shows `texture` in the crash picture, shaped to it.
    void SetCrashPicture(TextureRef texture);
    /// Puts in the crash picture the game-over transition prepared, once the worker has it.
    void TakePreparedCrashPicture();
    // While the game-over panel waits to show: whether its crash picture is in yet.
    enum class CrashPicture { None, Awaited, Shown };
    CrashPicture crashPicture_ = CrashPicture::None;
    Routine SwappingGroups(Handle<UiAnimator> leaving, std::string hide, Handle<UiAnimator> coming,
                           std::string show);
    RoutineHandle groupSwap_;
    Routine RewardingCoins(float delay, int coins);
};

}  // namespace lr
