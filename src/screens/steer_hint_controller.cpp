#include "screens/steer_hint_controller.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/storage/preference_store.h"
#include "screens/panel_toggles.h"

namespace lr {

void SteerHintController::Start() {
    Show(hintUI, false);
}

void SteerHintController::Update() {
    PreferenceStore& store = PreferenceStore::Instance();
    if (store.GetInt(kShownKey, 0) == 1) {
        Show(hintUI, false);
        return;
    }
    GameManager* game = GameManager::Instance.Get();
    // A paused run shows its own panel; the hint waits behind it until the run goes on.
    bool playing = game && game->GameState() == GameState::Playing && !GetEngine().Paused();
    Show(hintUI, playing);
    if (!playing) return;
    const Input& input = GetInput();
    bool steering = (input.PointerHeld() && !input.PointerConsumed()) || input.KeyHeld(Key::Left) ||
                    input.KeyHeld(Key::Right);
    if (steering) {
        store.SetInt(kShownKey, 1);
        Show(hintUI, false);
    }
}

}  // namespace lr
