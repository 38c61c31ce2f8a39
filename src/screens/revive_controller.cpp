#include "screens/revive_controller.h"

#include "ads/ad_manager.h"
#include "core/game_manager.h"
#include "platform/ui/image.h"
#include "screens/panel_toggles.h"

namespace lr {

void ReviveController::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &ReviveController::GameManager_GameStateChanged);
}

void ReviveController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this,
                                              &ReviveController::GameManager_GameStateChanged);
}

void ReviveController::Start() {
    if (!GameManager::isRestart) Show(reviveUI, false);
}

void ReviveController::GameManager_GameStateChanged(GameState state) {
    if (state == GameState::Playing) Show(reviveUI, false);
    if (state == GameState::Revive) {
        GetReadyToShow(reviveUI);
        StartRoutine(ShowReviveUI(kShowDelay));
    }
}

Routine ReviveController::ShowReviveUI(float delay) {
    co_await WaitSeconds{delay};
    Show(reviveUI, true);
    StartRoutine(ReviveCountDown());
}

Routine ReviveController::ReviveCountDown() {
    float t = 0;
    for (;;) {
        GameManager* game = GameManager::Instance.Get();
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

void ReviveController::ReviveBtn() {
    Show(reviveUI, false);
    // The ad service turns the video's outcome into the revive or the game over; without one
    // the offer ends in GameOver rather than leaving the run stuck in Revive.
    if (AdManager* ads = AdManager::Service())
        ads->ShowRewardedVideoAd();
    else if (GameManager* game = GameManager::Instance.Get())
        game->GameOver();
}

void ReviveController::SkipBtn() {
    Show(reviveUI, false);
    if (GameManager* game = GameManager::Instance.Get()) game->GameOver();
}

}  // namespace lr
