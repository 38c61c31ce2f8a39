#pragma once
// The revive offer of the gameplay scene: the panel with its countdown and the revive and skip
// buttons.

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class UiImage;

/// The revive part of the screens, on the screens' canvas object beside UIManager. 0.5 s after
/// the game enters Revive it shows `reviveUI` and counts down the game controller's
/// `reviveWaitTime`, emptying `reviveCoverImg`; at the end it hides the panel and calls GameOver.
/// A hidden panel (revive or skip pressed) ends the countdown without a GameOver of its own.
/// Entering Playing hides the panel. References are scene data; an unwired one reads none.
class ReviveController final : public BehaviourOf<ReviveController> {
  public:
    /// Seconds between entering Revive and the offer appearing.
    static constexpr float kShowDelay = 0.5f;

    Handle<SceneObject> reviveUI;
    Handle<UiImage> reviveCoverImg;  ///< countdown cover: full at the start, empty at the end

    // --- Button handlers (bound in the scene data; no code calls them) --------------------
    void ReviveBtn();
    void SkipBtn();

    /// Handler of GameManager::GameStateChanged (subscribed while enabled).
    void GameManager_GameStateChanged(GameState state);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    Routine ShowReviveUI(float delay);
    Routine ReviveCountDown();
};

}  // namespace lr
