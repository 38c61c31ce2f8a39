#include "screens/hud_controller.h"

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "screens/panel_toggles.h"
#include "screens/screen_text.h"

namespace lr {

void HudController::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &HudController::GameManager_GameStateChanged);
    // The player car announces its health through this event rather than calling the screens.
    PlayerController::HealthBarChanged.Subscribe(this, &HudController::OnHealthBarChanged);
}

void HudController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &HudController::GameManager_GameStateChanged);
    PlayerController::HealthBarChanged.Unsubscribe(this, &HudController::OnHealthBarChanged);
}

void HudController::Start() {
    // Home screen: no run has ended yet in this process.
    if (!GameManager::isRestart) Show(gameplayUI, false);
}

void HudController::Update() {
    if (ScoreManager* score = ScoreService()) SetText(scoreTxt, FormatDuration(score->Score()));
    if (CoinManager* coins = CoinService()) SetText(coinsTxt, std::to_string(coins->Coins()));
}

void HudController::GameManager_GameStateChanged(GameState state) {
    if (state == GameState::Playing) Show(gameplayUI, true);
    if (state == GameState::GameOver) StartRoutine(HideForGameOver(kGameOverDelay));
}

Routine HudController::HideForGameOver(float delay) {
    // Fades out over the wait instead of standing there plain until it vanishes.
    UiRect* rect = gameplayUI ? gameplayUI->GetComponent<UiRect>() : nullptr;
    for (float t = 0; t < delay; t += Time().deltaTime) {
        if (rect) rect->alpha = 1.0f - Clamp01(t / delay);
        co_await NextFrame{};
    }
    Show(gameplayUI, false);
    if (rect) rect->alpha = 1.0f;
}

void HudController::OnHealthBarChanged(float maxHealth, float currentHealth) {
    UpdateHealthBar(maxHealth, currentHealth);
}

void HudController::UpdateHealthBar(float maxHealth, float currentHealth) {
    StartRoutine(AdjustingHealthBar(maxHealth, currentHealth));
}

Routine HudController::AdjustingHealthBar(float maxHealth, float currentHealth) {
    HealthTexts texts = FormatHealth(maxHealth, currentHealth);
    SetText(maxHealthTxt, std::move(texts.maximum));
    SetText(currentHealthTxt, std::move(texts.current));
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

}  // namespace lr
