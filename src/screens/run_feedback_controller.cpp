/*
 * Turns changes in the run into short visual effects. Update polls the coin balance, speed and
 * score milestone and compares them with the values of the frame before, while health arrives
 * through the HealthBarChanged event. Each effect is a routine whose handle is kept, so a new one
 * stops its predecessor instead of fighting it over the same property. A stopped routine never
 * reaches its restoring lines, which is why popups, the glow and the camera kick return to
 * remembered base values.
 */
#include "screens/run_feedback_controller.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "screens/panel_toggles.h"
#include "screens/screen_text.h"

namespace lr {

namespace {

constexpr float kUnitsPerSecondToKmh = 3.6f;

// Without a game manager nothing counts as playing, so the effects stay quiet and the speed reads
// 0.
bool Playing() {
    GameManager* game = GameManager::Instance.Get();
    return game && game->GameState() == GameState::Playing;
}

}  // namespace

void RunFeedbackController::OnEnable() {
    PlayerController::HealthBarChanged.Subscribe(this, &RunFeedbackController::OnHealthBarChanged);
}

void RunFeedbackController::OnDisable() {
    PlayerController::HealthBarChanged.Unsubscribe(this,
                                                   &RunFeedbackController::OnHealthBarChanged);
}

// The labels and the flash start hidden; Popup and Flash switch them on for as long as they run.
void RunFeedbackController::Start() {
    ShowObjectOf(coinPopupTxt, false);
    ShowObjectOf(healPopupTxt, false);
    ShowObjectOf(damageFlash, false);
    ShowObjectOf(speedUpTxt, false);
}

void RunFeedbackController::Update() {
    CoinManager* coins = CoinService();
    int balance = coins ? coins->Coins() : 0;
    // -1 means no balance has been read yet, so the first one is not taken for a pickup. A rise
    // from 120 to 130 shows "+10"; spending shows nothing.
    if (Playing() && lastCoins_ >= 0 && balance > lastCoins_) {
        SetText(coinPopupTxt, "+" + std::to_string(balance - lastCoins_));
        if (coinPopup_) StopRoutine(coinPopup_);
        coinPopup_ = StartRoutine(Popup(coinPopupTxt, 40));
        if (bounce_) StopRoutine(bounce_);
        bounce_ = StartRoutine(Bounce(coinsPanel));
    }
    // Noted outside play as well, so coins gained on a menu do not pop up when the run starts.
    lastCoins_ = balance;

    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    // The car moves only while the game is playing: a wreck (or a car waiting to start) stands.
    auto kmh =
        Playing() ? static_cast<int>(std::lround(player->MovingSpeed() * kUnitsPerSecondToKmh)) : 0;
    SetText(speedTxt, std::to_string(kmh) + " km/h");
    int milestone = player->PreviousScore();
    // A milestone that falls back to 0 is noted below without a kick.
    if (Playing() && milestone != lastMilestone_ && milestone > 0) {
        if (kick_) StopRoutine(kick_);
        kick_ = StartRoutine(CameraKick());
        if (speedUp_) StopRoutine(speedUp_);
        speedUp_ = StartRoutine(Popup(speedUpTxt, 40));
    }
    lastMilestone_ = milestone;
}

void RunFeedbackController::OnHealthBarChanged(float /*maxHealth*/, float currentHealth) {
    // The new value is stored before the early return, so announcements outside play still move
    // the baseline for the next comparison.
    float last = lastHealth_;
    lastHealth_ = currentHealth;
    // The first announcement fills the bar (prepare); a revive refills it from zero.
    if (last < 0 || !Playing()) return;
    if (currentHealth < last) {
        if (flash_) StopRoutine(flash_);
        flash_ = StartRoutine(Flash(damageFlash, 0.45f, 0.3f));
    } else if (currentHealth > last && last > 0) {
        SetText(healPopupTxt, "+" + FormatGeneralNumber(currentHealth - last));
        if (healPopup_) StopRoutine(healPopup_);
        healPopup_ = StartRoutine(Popup(healPopupTxt, 50));
        if (glow_) StopRoutine(glow_);
        glow_ = StartRoutine(HealGlow());
    }
}

Routine RunFeedbackController::Popup(Handle<UiText> label, float rise) {
    UiText* text = label.Get();
    if (!text) co_return;
    UiRect* rect = text->Object().GetComponent<UiRect>();
    if (!rect) co_return;
    // The rest position is where the scene placed the label; it rises from there and fades.
    if (!popupHome_.contains(rect)) popupHome_[rect] = rect->anchoredPosition;
    Vec2 home = popupHome_[rect];
    text->Object().SetActive(true);
    for (float t = 0; t < kPopupSeconds; t += Time().realDeltaTime) {
        float k = t / kPopupSeconds;
        // Eases out: with a rise of 40, the label is already 30 units up at half time.
        rect->anchoredPosition = home + Vec2{0, rise * (1 - (1 - k) * (1 - k))};
        // Opaque for the first 60% of the time, then a linear fade: at k = 0.8 alpha is 0.5.
        rect->alpha = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
        co_await NextFrame{};
    }
    rect->anchoredPosition = home;
    rect->alpha = 1;
    text->Object().SetActive(false);
}

Routine RunFeedbackController::Bounce(Handle<SceneObject> object) {
    if (!object) co_return;
    for (float t = 0; t < 0.3f; t += Time().realDeltaTime) {
        // Half a sine wave: the scale goes from 1 to 1.25 at 0.15 s and back to 1.
        float s = 1.0f + 0.25f * std::sin(Clamp01(t / 0.3f) * kPi);
        // The handle is tested again on each step, since the object may go away between frames.
        if (object) object->SetLocalScale({s, s, 1});
        co_await NextFrame{};
    }
    if (object) object->SetLocalScale({1, 1, 1});
}

Routine RunFeedbackController::Flash(Handle<UiImage> image, float from, float seconds) {
    if (!image) co_return;
    image->Object().SetActive(true);
    for (float t = 0; t < seconds; t += Time().realDeltaTime) {
        // Fades linearly from the starting opacity: 0.45 over 0.3 s stands at 0.225 after 0.15 s.
        if (image) image->color.a = from * (1.0f - t / seconds);
        co_await NextFrame{};
    }
    if (image) image->Object().SetActive(false);
}

Routine RunFeedbackController::HealGlow() {
    UiImage* fill = healthFill.Get();
    if (!fill) co_return;
    // Taken once: a glow cut short by the next one must not become the bar's colour.
    if (!fillBaseKnown_) {
        fillBase_ = fill->color;
        fillBaseKnown_ = true;
    }
    Color base = fillBase_;
    for (float t = 0; t < 0.6f; t += Time().realDeltaTime) {
        float k = std::sin(Clamp01(t / 0.6f) * kPi);
        // At the peak each channel is 60% of the way to white, so 0.5 becomes 0.8; alpha is left
        // as it was.
        if (fill = healthFill.Get(); fill)
            fill->color = {base.r + (1 - base.r) * 0.6f * k, base.g + (1 - base.g) * 0.6f * k,
                           base.b + (1 - base.b) * 0.6f * k, base.a};
        co_await NextFrame{};
    }
    if (fill = healthFill.Get(); fill) fill->color = base;
}

Routine RunFeedbackController::CameraKick() {
    Camera* camera = Camera::Main(GetScene());
    if (!camera) co_return;
    // Taken at the first kick only, as a kick cut short leaves the camera widened.
    if (baseFieldOfView_ <= 0) baseFieldOfView_ = camera->fieldOfView;
    for (float t = 0; t < kKickSeconds; t += Time().deltaTime) {
        float k = t / kKickSeconds;
        // A quick widening, then an easy settle: the road seems to lunge ahead.
        float punch = k < 0.15f ? k / 0.15f : 1.0f - (k - 0.15f) / 0.85f;
        // Squaring sharpens the peak: the full 7 degrees come at k = 0.15 (0.09 s), and a punch of
        // 0.5 adds just 1.75.
        if (camera = Camera::Main(GetScene()); camera)
            camera->fieldOfView = baseFieldOfView_ + kKickDegrees * punch * punch;
        co_await NextFrame{};
    }
    if (camera = Camera::Main(GetScene()); camera) camera->fieldOfView = baseFieldOfView_;
}

}  // namespace lr
