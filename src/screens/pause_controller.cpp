/*
 * Turns button presses, Escape and loss of focus into two transitions, Pause and Resume, which
 * keep paused_, the engine's pause state, the panel and the music in step. Neither transition
 * checks the current state, so each caller tests paused_ first.
 */
#include "screens/pause_controller.h"

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/ui_registry.h"
#include "screens/panel_toggles.h"

namespace lr {

void PauseController::Start() {
    Show(pauseUI, false);
}

void PauseController::Update() {
    GameManager* game = GameManager::Instance.Get();
    bool playing = game && game->GameState() == GameState::Playing;
    // Recomputed every frame, which is why Resume does not show the button itself: it returns on
    // the next Update.
    Show(pauseBtn, playing && !paused_);
    Input& input = GetInput();
    // Escape belongs to a text field while one is being typed in.
    bool escape =
        input.KeyPressed(Key::Escape) && !GetScene().Extension<UiRegistry>().focused.Get();
    // paused_ is tested once per frame, so one Escape press cannot resume and pause again at once.
    // Losing focus only pauses; regaining it does not resume.
    if (paused_) {
        if (escape) Resume();
    } else if (playing && (escape || input.FocusLost())) {
        Pause();
    }
}

void PauseController::OnDisable() {
    // The scene is going (or the screens are): never leave the next one frozen.
    if (paused_) Resume();
}

void PauseController::PauseBtn() {
    GameManager* game = GameManager::Instance.Get();
    if (!paused_ && game && game->GameState() == GameState::Playing) Pause();
}

void PauseController::ResumeBtn() {
    if (paused_) Resume();
}

void PauseController::Pause() {
    paused_ = true;
    GetEngine().SetPaused(true);
    Show(pauseUI, true);
    Show(pauseBtn, false);
    if (SoundManager* sound = SoundService()) sound->PauseMusic();
}

void PauseController::Resume() {
    paused_ = false;
    GetEngine().SetPaused(false);
    Show(pauseUI, false);
    if (SoundManager* sound = SoundService()) sound->ResumeMusic();
}

}  // namespace lr
