// PlayerController: health, damage, healing, death and the revive restore.

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "player/data_controller.h"
#include "player/player_controller.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr {

// --- Health ----------------------------------------------------------------------------------

void PlayerController::UpdateHealthBar() {
    // The maximum is read afresh at each raise, and `currentHealth_` must already hold its final
    // value, so callers change it first.
    HealthBarChanged.Raise(DataController::Get_Health_Value(), currentHealth_);
}

// An unset or dead handle is skipped. Particles are started only after the object is active, and
// switching off just deactivates the object.
void PlayerController::SetEffectActive(const Handle<SceneObject>& effect, bool active) {
    SceneObject* object = effect.Get();
    if (!object) return;
    object->SetActive(active);
    if (active)
        if (ParticleEffect* particles = object->GetComponent<ParticleEffect>())
            particles->Play(true);
}

// A hit that overshoots is clamped: 10 health minus 25 damage gives -15, stored as 0. The car dies
// before the game changes state, and the bar is raised last, so it shows the clamped value.
void PlayerController::TakeDamage(float damage) {
    if (currentHealth_ <= 0 || isAdjustingHealth_) return;
    isAdjustingHealth_ = true;
    currentHealth_ -= damage;
    if (currentHealth_ <= 0) {
        currentHealth_ = 0;
        PlayerDie();
        if (GameManager* game = GameManager::Instance.Get()) {
            if (game->IsRevived())
                game->GameOver();
            else
                game->Revive();
        }
    }
    UpdateHealthBar();
    StartRoutine(DisableAdjustingHealth());
}

// Holds the lock set in TakeDamage for half a second more, so touching several cars in one crash
// costs health once.
Routine PlayerController::DisableAdjustingHealth() {
    co_await WaitSeconds{0.5f};
    isAdjustingHealth_ = false;
}

void PlayerController::IncreaseHealth() {
    if (isAdjustingHealth_) return;
    if (lr::SoundManager* sound = SoundService()) sound->PlaySound(sound->healing);
    const float maxHealth = DataController::Get_Health_Value();
    // The sum is capped: with a maximum of 100, healing 20 from 95 gives 100, not 115.
    currentHealth_ = std::min(currentHealth_ + DataController::Get_Healing_Value(), maxHealth);
    UpdateHealthBar();
    StartRoutine(EnableHealingEffects());
}

// Shared by healing and revive, so both hold the damage lock exactly as long as the effects are
// shown.
Routine PlayerController::EnableHealingEffects() {
    isAdjustingHealth_ = true;
    SetEffectActive(starEffect, true);
    SetEffectActive(auraEffect, true);
    co_await WaitSeconds{1.2f};
    SetEffectActive(starEffect, false);
    SetEffectActive(auraEffect, false);
    isAdjustingHealth_ = false;
}

void PlayerController::PlayerDie() {
    SetPlayerState(lr::PlayerState::Die);
    SceneObject& self = Object();
    // Recorded before the impulses throw the car, since ReviveRestore puts it back here.
    lastPos_ = self.Position();
    // Halfway between forward and up: driving along +Z gives about (0, 0.71, 0.71), so the push of
    // 20 is about 14 each way.
    const Vec3 d = (movingDirection_.Normalized() + Vec3::Up()).Normalized();
    if (MeshCollider* collider = meshCollider_.Get()) collider->SetTrigger(false);
    if (RigidBody* body = rigid_.Get()) {
        // Must come before the impulses, because a kinematic body does not respond to them.
        body->SetKinematic(false);
        body->AddImpulseAtPosition(d * 20.0f, self.Position());
        body->AddAngularImpulse(d * 10.0f);
    }
    SetEffectActive(carBurningEffect, true);
    if (leftTrail_ && rightTrail_) ReleaseTrails();
    // The handle is kept so that ReviveRestore can stop the flashing midway.
    flashing_ = StartRoutine(Flashing());
}

void PlayerController::PaintCar(const TextureRef& texture, Color color) {
    if (Renderer* renderer = render_.Get()) {
        Material& material = renderer->GetMaterial();
        material.mainTexture = texture;
        material.color = color;
    }
}

void PlayerController::PaintCar(Color color) {
    if (Renderer* renderer = render_.Get()) renderer->GetMaterial().color = color;
}

// Shows a plain white car for 0.15 s, then its own look, then alternates two colours in cycles of
// about 0.2 s. The budget `t` loses one frame time per cycle, not the waited time, so 0.1 lasts
// about six cycles at 60 frames per second.
Routine PlayerController::Flashing() {
    PaintCar(nullptr, Color::White());
    co_await WaitSeconds{0.15f};
    PaintCar(mainTexture_, originalColor_);
    // The crash picture is taken with the car back in its own colours.
    if (lr::ShareManager* share = ShareService()) share->CreateScreenshot();
    co_await NextFrame{};
    float t = 0.1f;
    while (playerState_ != lr::PlayerState::Living) {
        t -= Time().deltaTime;
        if (GameManager* game = GameManager::Instance.Get()) PaintCar(game->carFlashingColor);
        co_await WaitSeconds{0.1f};
        if (GameManager* game = GameManager::Instance.Get()) PaintCar(game->carBurningColor);
        co_await WaitSeconds{0.1f};
        if (t <= 0) break;
    }
}

void PlayerController::ReviveRestore() {
    // A flash still in progress would paint the revived car over; it ends here.
    StopRoutine(flashing_);
    flashing_ = {};
    SceneObject& self = Object();
    // Undoes PlayerDie's switch to a loose, solid body before the car is placed upright at the
    // spot where it died.
    if (MeshCollider* collider = meshCollider_.Get()) collider->SetTrigger(true);
    if (RigidBody* body = rigid_.Get()) body->SetKinematic(true);
    self.SetPosition(lastPos_);
    self.SetEulerAngles(Vec3(0, 0, 0));
    SetEffectActive(carBurningEffect, false);
    // The texture is restored along with the colour, since a flash stopped in its white phase
    // leaves the material without one.
    PaintCar(mainTexture_, originalColor_);
    currentHealth_ = DataController::Get_Health_Value();
    UpdateHealthBar();
    // Also locks health for 1.2 s, so the revived car cannot be hurt straight away.
    StartRoutine(EnableHealingEffects());
}

}  // namespace lr
