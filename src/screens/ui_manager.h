#pragma once
// The screens controller of the gameplay scene: HUD, home screen, revive offer, game over.

#include <string>

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class UiAnimator;
class UiButton;
class UiImage;
class UiPicture;
class UiText;
class LeaderboardViewController;
class RewardedCoinsController;

/// The one screens controller of the gameplay scene, published as `Instance` (a newer one
/// destroys the older one's object at once). It owns the panels: the HUD shown while playing
/// (score clock, coin balance, health bar), the revive offer with its countdown, and one panel
/// that is the home screen before the first run and the game-over screen after a run. It
/// follows the game state through GameManager::GameStateChanged (subscribed while enabled),
/// rewrites its texts every frame from the services, and carries the handlers of every button
/// of the scene (bound in the scene data; no code calls them).
///
/// Every reference below is scene data; an unwired one reads none and the step that needs it is
/// skipped, so a scene without some panel still runs. Services that have not landed (daily
/// reward, ads, leaderboard, coin reward panel) are reached only when present.
class UIManager final : public BehaviourOf<UIManager> {
  public:
    /// The live screens controller, or none.
    static Handle<UIManager> Instance;

    /// Caption of the daily reward button while the reward can be claimed.
    static constexpr const char* kDailyRewardReadyText = "Grap";
    /// Seconds the health bar takes to reach a new value.
    static constexpr float kHealthBarDuration = 0.5f;

    // --- HUD ------------------------------------------------------------------------------
    Handle<SceneObject> gameplayUI;
    Handle<UiImage> healthBarImg;  ///< filled image, fill 0..1
    Handle<UiText> currentHealthTxt;
    Handle<UiText> maxHealthTxt;  ///< "/" and the maximum health
    Handle<UiText> scoreTxt;
    Handle<UiText> coinsTxt;

    // --- Revive offer ---------------------------------------------------------------------
    Handle<SceneObject> reviveUI;
    Handle<UiImage> reviveCoverImg;  ///< countdown cover: full at the start, empty at the end

    // --- Home / game-over panel -----------------------------------------------------------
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
    Handle<RewardedCoinsController> rewardedCoinsControl;
    /// The scene objects of the two panels above (shown and hidden by this controller).
    Handle<SceneObject> leaderboardPanel;
    Handle<SceneObject> rewardedCoinsPanel;

    // --- Button groups --------------------------------------------------------------------
    /// Names of the animation states the settings and services groups play.
    std::string servicesBtns_Show = "servicesBtns_Show";
    std::string servicesBtns_Hide = "servicesBtns_Hide";
    std::string settingBtns_Hide = "settingBtns_Hide";
    std::string settingBtns_Show = "settingBtns_Show";
    Handle<UiAnimator> settingAnim;
    Handle<UiAnimator> servicesAnim;

    UIManager() = default;
    UIManager(const UIManager& other) = default;

    // --- Called by other parts ------------------------------------------------------------
    /// Writes the health texts at once and moves the bar from its present fill to
    /// currentHealth / maxHealth within kHealthBarDuration. Earlier moves are not stopped; all
    /// keep writing the bar until each has run its time. A maximum of 0 or less empties the bar.
    void UpdateHealthBar(float maxHealth, float currentHealth);
    /// After `delay` seconds shows the coin reward panel and pays out `coins` there.
    void StartReward(float delay, int coins);

    // --- Button handlers ------------------------------------------------------------------
    void PlayButtonSound();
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
    void ReviveBtn();
    void SkipBtn();

    /// Handler of GameManager::GameStateChanged.
    void GameManager_GameStateChanged(GameState state);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void OnHealthBarChanged(float maxHealth, float currentHealth);
    void RefreshSwitches();
    void RefreshTexts();
    void RefreshDailyReward();
    void PressMenuButtonOnEnter();

    Routine ShowGameOverUI(float delay);
    Routine ShowReviveUI(float delay);
    Routine ReviveCountDown();
    Routine RewardingCoins(float delay, int coins);
    Routine AdjustingHealthBar(float maxHealth, float currentHealth);
};

}  // namespace lr
