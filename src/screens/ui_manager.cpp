#include "screens/ui_manager.h"

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/system/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_registry.h"
#include "player/player_controller.h"
#include "screens/screen_text.h"

namespace lr {

Handle<UIManager> UIManager::Instance;

namespace {

void Show(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

template <class T>
void ShowObjectOf(const Handle<T>& component, bool active) {
    if (T* c = component.Get()) c->Object().SetActive(active);
}

template <class T>
bool IsShown(const Handle<T>& component) {
    T* c = component.Get();
    return c && c->Object().ActiveInHierarchy();
}

bool IsShown(const Handle<SceneObject>& object) {
    SceneObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

void SetText(const Handle<UiText>& label, std::string text) {
    if (UiText* t = label.Get(); t && t->text != text) t->text = std::move(text);
}

void Play(const Handle<UiAnimator>& animator, const std::string& state) {
    if (UiAnimator* a = animator.Get()) a->Play(state);
}

GameManager* Game() {
    return GameManager::Instance.Get();
}

}  // namespace

// --- Lifecycle -------------------------------------------------------------------------------

void UIManager::Awake() {
    if (UIManager* older = Instance.Get(); older && older != this)
        older->GetScene().DestroyImmediate(older->Object());
    Instance = this;
}

void UIManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void UIManager::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &UIManager::GameManager_GameStateChanged);
    // The player car announces its health through this event rather than calling the screens.
    PlayerController::HealthBarChanged.Subscribe(this, &UIManager::OnHealthBarChanged);
}

void UIManager::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &UIManager::GameManager_GameStateChanged);
    PlayerController::HealthBarChanged.Unsubscribe(this, &UIManager::OnHealthBarChanged);
}

void UIManager::Start() {
    if (!GameManager::isRestart) {
        // Home screen: no run has ended yet in this process.
        Show(gameplayUI, false);
        Show(reviveUI, false);
        Show(rewardedCoinsPanel, false);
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

void UIManager::Update() {
    RefreshSwitches();
    RefreshTexts();
    RefreshDailyReward();
    PressMenuButtonOnEnter();
}

// --- Per-frame refresh -----------------------------------------------------------------------

void UIManager::RefreshSwitches() {
    SoundManager* sound = SoundService();
    if (!sound) return;
    bool musicOff = sound->IsMusicOff();
    Show(musicOffBtn, musicOff);
    Show(musicOnBtn, !musicOff);
    bool muted = sound->IsMuted();
    Show(soundOnBtn, !muted);
    Show(soundOffBtn, muted);
}

void UIManager::RefreshTexts() {
    if (ScoreManager* score = ScoreService()) {
        SetText(scoreTxt, FormatDuration(score->Score()));
        SetText(bestScoreTxt, "BEST: " + FormatDuration(score->BestScore()));
    }
    if (CoinManager* coins = CoinService()) SetText(coinsTxt, std::to_string(coins->Coins()));
}

void UIManager::RefreshDailyReward() {
    // The daily reward service has not landed yet: the button stays unavailable meanwhile.
    if (UiButton* button = dailyRewardBtn.Get()) button->interactable = false;
}

void UIManager::PressMenuButtonOnEnter() {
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

void UIManager::GameManager_GameStateChanged(GameState state) {
    switch (state) {
        case GameState::Playing:
            Show(gameplayUI, true);
            Show(gameOverUI, false);
            Show(reviveUI, false);
            Show(rewardedCoinsPanel, false);
            break;
        case GameState::Revive:
            StartRoutine(ShowReviveUI(0.5f));
            break;
        case GameState::GameOver:
            StartRoutine(ShowGameOverUI(0.5f));
            break;
        case GameState::Prepare:
            break;
    }
}

Routine UIManager::ShowReviveUI(float delay) {
    co_await WaitSeconds{delay};
    Show(reviveUI, true);
    StartRoutine(ReviveCountDown());
}

Routine UIManager::ReviveCountDown() {
    float t = 0;
    for (;;) {
        GameManager* game = Game();
        // Read afresh at every step: the scene data may change the offer's length meanwhile.
        float wait = game ? game->reviveWaitTime : 0.0f;
        if (!(t < wait)) {
            Show(reviveUI, false);
            if (game) game->GameOver();
            co_return;
        }
        // Revive or skip was pressed: they decide, the countdown does nothing more.
        if (!IsShown(reviveUI)) co_return;
        t += Time().deltaTime;
        if (UiImage* cover = reviveCoverImg.Get())
            cover->fillAmount = Lerp(1.0f, 0.0f, Clamp01(t / wait));
        co_await NextFrame{};
    }
}

Routine UIManager::ShowGameOverUI(float delay) {
    co_await WaitSeconds{delay};
    Show(gameplayUI, false);
    Show(gameOverUI, true);
    ShowObjectOf(gameNameTxt, false);
    ShowObjectOf(bestScoreTxt, true);
    Show(playBtn, false);
    Show(restartBtn, true);
    // Free coins need a rewarded video; there is no ad service yet, so none is ever ready.
    Show(freeCoinsBtn, false);
    ShowObjectOf(dailyRewardBtn, true);
    Show(shareBtn, true);
    ShowObjectOf(shareImage, true);
    if (UiPicture* picture = shareImage.Get())
        if (GameManager* game = Game()) picture->texture = game->LoadedScrenshot();
}

// --- Health bar and rewards ------------------------------------------------------------------

void UIManager::OnHealthBarChanged(float maxHealth, float currentHealth) {
    UpdateHealthBar(maxHealth, currentHealth);
}

void UIManager::UpdateHealthBar(float maxHealth, float currentHealth) {
    StartRoutine(AdjustingHealthBar(maxHealth, currentHealth));
}

Routine UIManager::AdjustingHealthBar(float maxHealth, float currentHealth) {
    SetText(maxHealthTxt, "/" + FormatGeneralNumber(maxHealth));
    SetText(currentHealthTxt, FormatGeneralNumber(currentHealth));
    UiImage* bar = healthBarImg.Get();
    float from = bar ? bar->fillAmount : 0.0f;
    // A maximum of 0 would divide by zero; an empty bar is the only sensible reading.
    float to = maxHealth > 0 ? currentHealth / maxHealth : 0.0f;
    float t = 0;
    do {
        t += Time().deltaTime;
        if (UiImage* image = healthBarImg.Get())
            image->fillAmount = Lerp(from, to, Clamp01(t / kHealthBarDuration));
        co_await NextFrame{};
    } while (t < kHealthBarDuration);
}

void UIManager::StartReward(float delay, int coins) {
    StartRoutine(RewardingCoins(delay, coins));
}

Routine UIManager::RewardingCoins(float delay, int coins) {
    co_await WaitSeconds{delay};
    // The animated coin reward panel has not landed yet: credit the reward at once so that a
    // claimed reward is never lost.
    if (CoinManager* coinStore = CoinService()) coinStore->AddCoins(coins);
}

// --- Button handlers -------------------------------------------------------------------------

void UIManager::PlayButtonSound() {
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->button, true, 1.0f);
}

void UIManager::PlayBtn() {
    if (GameManager* game = Game()) game->PlayingGame();
}

void UIManager::RestartBtn(float delay) {
    if (GameManager* game = Game()) game->LoadScene(GetScene().Name(), delay);
}

void UIManager::NativeShareBtn() {
    if (ShareManager* share = ShareService()) share->NativeShare();
}

void UIManager::RateAppBtn() {
    if (ShareManager* share = ShareService()) OpenUrl(share->AppUrl());
}

void UIManager::CharacterBtn() {
    if (GameManager* game = Game()) game->LoadScene("Character", 0.5f);
}

void UIManager::UpgradeBtn() {
    if (GameManager* game = Game()) game->LoadScene("Upgrade", 0.5f);
}

void UIManager::SettingBtn() {
    Play(servicesAnim, servicesBtns_Hide);
    Play(settingAnim, settingBtns_Show);
}

void UIManager::BackBtn() {
    Play(settingAnim, settingBtns_Hide);
    Play(servicesAnim, servicesBtns_Show);
}

void UIManager::ToggleSound() {
    if (SoundManager* sound = SoundService()) sound->ToggleMute();
}

void UIManager::ToggleMusic() {
    if (SoundManager* sound = SoundService()) sound->ToggleMusic();
}

void UIManager::LeaderboardBtn() {
    // The leaderboard screen has not landed yet; its panel stays hidden until it does.
}

void UIManager::DailyRewardBtn() {
    // The daily reward service has not landed yet: there is no interval to reset or amount to
    // draw, so the button (kept not interactable) does nothing.
}

void UIManager::FreeCoinsBtn() {
    Show(freeCoinsBtn, false);
    // No ad service yet: no video is ever ready, so this button is never shown meanwhile.
}

void UIManager::ReviveBtn() {
    Show(reviveUI, false);
    // The revive is granted by a watched rewarded video. Without an ad service no video can
    // play, so the offer ends in GameOver rather than leaving the run stuck in Revive.
    if (GameManager* game = Game()) game->GameOver();
}

void UIManager::SkipBtn() {
    Show(reviveUI, false);
    if (GameManager* game = Game()) game->GameOver();
}

}  // namespace lr
