#pragma once
// The HUD of the gameplay scene: score clock, coin balance and the animated health bar.

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class UiImage;
class UiText;

/// The HUD part of the screens, on the screens' canvas object beside UIManager. Shows
/// `gameplayUI` when the game enters Playing and hides it 0.5 s after GameOver (and at the first
/// frame of a home screen); rewrites the score and coin texts every frame from the services and
/// moves the health bar when the player car announces its health. References are scene data; an
/// unwired one reads none and the step that needs it is skipped.
class HudController final : public BehaviourOf<HudController> {
  public:
    /// Seconds the health bar takes to reach a new value.
    static constexpr float kHealthBarDuration = 0.5f;
    /// Seconds after GameOver at which the HUD makes way for the game-over screen.
    static constexpr float kGameOverDelay = 0.5f;

    Handle<SceneObject> gameplayUI;
    Handle<UiImage> healthBarImg;  ///< filled image, fill 0..1
    Handle<UiText> currentHealthTxt;
    Handle<UiText> maxHealthTxt;  ///< "/" and the maximum health
    Handle<UiText> scoreTxt;
    Handle<UiText> coinsTxt;

    /// Writes the health texts at once and moves the bar from its present fill to
    /// currentHealth / maxHealth within kHealthBarDuration. Earlier moves are not stopped; all
    /// keep writing the bar until each has run its time. A maximum of 0 or less empties the bar.
    void UpdateHealthBar(float maxHealth, float currentHealth);

    /// Handler of GameManager::GameStateChanged (subscribed while enabled).
    void GameManager_GameStateChanged(GameState state);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void OnHealthBarChanged(float maxHealth, float currentHealth);
    Routine HideForGameOver(float delay);
    Routine AdjustingHealthBar(float maxHealth, float currentHealth);
};

}  // namespace lr
