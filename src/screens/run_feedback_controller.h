#pragma once
// What a run shows the player beyond the numbers: a floating "+10" and a bounce of the coin
// counter on a pickup, the heal shown by the health bar, a flash when the car is hit, a small
// speed readout and a kick of the camera when the speed rises at a score milestone.

#include <map>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class SceneObject;
class UiImage;
class UiRect;
class UiText;

/// On the screens' canvas object beside the HUD. While the game is Playing it follows the coin
/// balance (a rise shows "+<coins>" rising from `coinsPanel` and bounces it), the player car's
/// health announcements (a loss flashes `damageFlash`, a gain shows "+<health>" by the bar and
/// brightens `healthFill` for a moment), and the car's speed (`speedTxt` in km/h, 0 once the
/// car stops outside Playing; a milestone
/// speed-up widens the camera's view for an instant and shows `speedUpTxt`). References are
/// scene data; an unwired one reads none and its feedback is skipped.
class RunFeedbackController final : public BehaviourOf<RunFeedbackController> {
  public:
    /// Seconds a floating "+N" rises and fades.
    static constexpr float kPopupSeconds = 0.8f;
    /// Degrees the camera's view widens at a speed-up, and the seconds it takes to settle.
    static constexpr float kKickDegrees = 7.0f;
    static constexpr float kKickSeconds = 0.6f;

    Handle<SceneObject> coinsPanel;
    Handle<UiText> coinPopupTxt;
    Handle<UiText> healPopupTxt;
    Handle<UiImage> healthFill;
    Handle<UiImage> damageFlash;
    Handle<UiText> speedTxt;
    Handle<UiText> speedUpTxt;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void OnHealthBarChanged(float maxHealth, float currentHealth);
    Routine Popup(Handle<UiText> label, float rise);
    Routine Bounce(Handle<SceneObject> object);
    Routine Flash(Handle<UiImage> image, float from, float seconds);
    Routine HealGlow();
    Routine CameraKick();

    int lastCoins_ = -1;
    float lastHealth_ = -1;
    int lastMilestone_ = 0;
    float baseFieldOfView_ = 0;
    Color fillBase_;
    bool fillBaseKnown_ = false;
    std::map<UiRect*, Vec2> popupHome_;  // where each popup label rests
    RoutineHandle coinPopup_, healPopup_, bounce_, flash_, glow_, kick_, speedUp_;
};

}  // namespace lr
