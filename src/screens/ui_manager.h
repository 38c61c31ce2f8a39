#pragma once
// The screens controller of the gameplay scene: the published entry to the HUD, the revive
// offer and the menu / game-over panel.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class HudController;
class MenuController;
class ReviveController;

/// The one screens controller of the gameplay scene, published as `Instance` (a newer one
/// destroys the older one's object at once, and the parts on it go with it). The screens are
/// three behaviours of their own on the same object, each following the game state and carrying
/// its own buttons' handlers: `hud` (score, coins, health bar), `revive` (the revive offer and its
/// countdown) and `menu` (home and game-over panel, services and settings). This controller is
/// what other parts of the game call: it hands each call to the part that owns it. Parts are
/// scene data; an unwired one reads none and the call is dropped.
class UIManager final : public BehaviourOf<UIManager> {
  public:
    /// The live screens controller, or none.
    static Handle<UIManager> Instance;

    Handle<HudController> hud;
    Handle<ReviveController> revive;
    Handle<MenuController> menu;

    /// The HUD's UpdateHealthBar.
    void UpdateHealthBar(float maxHealth, float currentHealth);
    /// The menu's StartReward, the way in for coin rewards (free coins after a rewarded video):
    /// after `delay` seconds of game time the coin reward panel is shown and counts `coins` into
    /// the balance one by one; a restart or entering Playing ends the payout, keeping the coins
    /// counted so far.
    void StartReward(float delay, int coins);

    /// Button handler bound before every button's own: the button click sound.
    void PlayButtonSound();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lr
