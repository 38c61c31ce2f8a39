#include "road/car_controller.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "player/player_controller.h"
#include "road/camera_clearance.h"

namespace lr {

CarController::CarController(const CarController& other)
    : ComponentOf(other),
      minDamage(other.minDamage),
      maxDamage(other.maxDamage),
      impactBurstName(other.impactBurstName),
      maxThrowRise(other.maxThrowRise) {}

void CarController::LookUpComponents() {
    SceneObject& self = Object();
    if (!rigid) rigid = self.GetComponent<RigidBody>();
    if (!meshCollider) meshCollider = self.GetComponent<MeshCollider>();
    if (!render) {
        render = self.GetComponent<Renderer>();
        if (render) {
            Material& material = render->GetMaterial();
            originalColor = material.color;
            mainTexture = material.mainTexture;
        }
    }
}

void CarController::StartMoving(float speed, float minDistance) {
    StartRoutine(Moving(speed, minDistance));
}

void CarController::OnEnable() {
    hitSinceEnabled_ = false;
    // The recycler retires a car by deactivating it, so a car that was hit comes back from the
    // pool still burning, charred and loose. Taken again it must look and behave as new.
    ReleaseBurningEffect();
    RestoreAsNew();
    StartRoutine(Reset());
}

void CarController::ReleaseBurningEffect() {
    // The impact burst is the car's own child; the burning effect is the other one.
    SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& effect = self.Child(i);
        if (effect.Name() == impactBurstName) continue;
        effect.SetParent(nullptr, true);
        effect.SetActive(false);
        return;
    }
}

void CarController::RestoreAsNew() {
    // Only what the first reset recorded can be restored; a car never reset is new anyway.
    if (render) {
        Material& material = render->GetMaterial();
        material.color = originalColor;
        material.mainTexture = mainTexture;
    }
    if (meshCollider) meshCollider->SetTrigger(true);
    if (rigid) rigid->SetKinematic(true);
}

Routine CarController::Reset() {
    co_await NextFrame{};
    LookUpComponents();
    // The physics step of this frame runs before the reset: a hit in it has already made the
    // car a thrown body, and resetting now would leave it parked with its flames burning.
    if (hitSinceEnabled_) co_return;
    SceneObject& self = Object();
    Vec3 p = self.Position();
    self.SetPosition({p.x, 0, p.z});
    self.SetEulerAngles({0, 0, 0});
    if (meshCollider) meshCollider->SetTrigger(true);
    if (rigid) rigid->SetKinematic(true);
    isImpact = false;
}

float CarController::DistanceToPlayer() const {
    PlayerController* player = PlayerController::Instance.Get();
    // Without a player car nobody comes near: the car stays parked.
    return player ? lr::Distance(Object().Position(), player->Object().Position())
                  : std::numeric_limits<float>::infinity();
}

Routine CarController::Moving(float speed, float minDistance) {
    distance_ = DistanceToPlayer();
    while (distance_ > minDistance) {
        distance_ = DistanceToPlayer();
        co_await NextFrame{};
    }
    while (!isImpact) {
        Object().Translate(Vec3(0, 0, 1) * speed * Time().deltaTime);
        co_await NextFrame{};
    }
}

void CarController::PlayImpactBurst(const SceneObject& player) {
    SceneObject* burst = Object().FindChild(impactBurstName);
    ParticleEffect* fx = burst ? burst->GetComponent<ParticleEffect>() : nullptr;
    if (!fx) return;
    if (meshCollider) {
        Bounds box = meshCollider->WorldBounds();
        Vec3 lo = box.Min(), hi = box.Max(), at = player.Position();
        burst->SetPosition(
            {std::clamp(at.x, lo.x, hi.x), burst->Position().y, std::clamp(at.z, lo.z, hi.z)});
    }
    fx->Play();
}

void CarController::Update() {
    GameManager* game = GameManager::Instance.Get();
    if (!game) return;
    const Vec3 p = Object().Position();
    const GameState state = game->GameState();
    if (isImpact && rigid) {
        // The impulse, and the player's car still driving into it over the next steps, would
        // send it up faster.
        Vec3 velocity = rigid->Velocity();
        if (velocity.y > maxThrowRise) {
            velocity.y = maxThrowRise;
            rigid->SetVelocity(velocity);
        }
    }
    // A thrown car that comes too near the camera (caught up with in play, or flung back at the
    // standing camera after the crash) would fill the lens: it has been passed, so it retires
    // before it gets there.
    if (isImpact && NearTheLens(GetScene(), p)) {
        DisableObject();
        return;
    }
    if (state == GameState::Playing) {
        if (p.y <= -3) DisableObject();
    } else if (state == GameState::Revive) {
        if (Camera* camera = Camera::Main(GetScene())) {
            Vec3 viewport = camera->WorldToViewportPoint(p);
            if (viewport.y >= 1.1f || viewport.x >= 1.1f) DisableObject();
        }
    }
}

void CarController::OnTriggerEnter(Collider& other) {
    SceneObject& hit = other.Object();
    if (hit.CompareTag("Player")) {
        if (isImpact) return;
        if (Camera* camera = Camera::Main(GetScene()))
            ShakePosition(camera->Object(), 0.2f, 0.2f, 0.3f);
        // A hit can come before the first reset has looked the components up.
        LookUpComponents();
        isImpact = true;
        hitSinceEnabled_ = true;
        if (rigid) rigid->SetKinematic(false);
        if (meshCollider) meshCollider->SetTrigger(false);
        StartRoutine(HandleImpact(Handle<SceneObject>(hit)));
        StartRoutine(Flashing());
        PlayImpactBurst(hit);
        GameManager* game = GameManager::Instance.Get();
        if (game && game->GameState() == GameState::Playing) {
            if (SoundManager* sound = SoundService()) sound->PlaySound(sound->hitCar);
            if (PlayerController* player = PlayerController::Instance.Get())
                player->TakeDamage(Random::Shared().Range(minDamage, maxDamage));
        }
        return;
    }
    if (hit.CompareTag("NPCcar") || hit.CompareTag("Respawn")) DisableObject();
}

Routine CarController::HandleImpact(Handle<SceneObject> player) {
    PlayerController* driver = PlayerController::Instance.Get();
    const float mass = rigid ? rigid->Mass() : 0;
    const float impactForce = driver && mass > 0 ? driver->MovingSpeed() * 0.75f / mass : 0;
    co_await NextPhysicsStep{};
    SceneObject* from = player.Get();
    if (!from || !rigid) co_return;
    Vec3 dir = (Object().Position() - from->Position()).Normalized();
    rigid->AddImpulseAtPosition((dir + Vec3(0, 1, 0)) * impactForce, from->Position());
    rigid->AddAngularImpulse(dir * impactForce * 0.5f);
}

Routine CarController::Flashing() {
    // The material is fetched anew after every wait: scene code may have swapped it meanwhile.
    auto paint = [this](Color color) {
        if (render) render->GetMaterial().color = color;
    };
    if (render) render->GetMaterial().mainTexture = nullptr;
    paint(Color::White());
    co_await WaitSeconds{0.15f};

    if (render) render->GetMaterial().mainTexture = mainTexture;
    paint(originalColor);
    if (GameManager* game = GameManager::Instance.Get()) {
        Vec3 center = meshCollider ? meshCollider->WorldBounds().center : Object().Position();
        game->PlayCarBurningParticle(center, Object());
    }

    // The budget loses one frame time per cycle: about six cycles at 60 frames per second.
    float t = 0.1f;
    do {
        t -= Time().deltaTime;
        GameManager* game = GameManager::Instance.Get();
        paint(game ? game->carFlashingColor : Color::White());
        co_await WaitSeconds{0.1f};
        game = GameManager::Instance.Get();
        paint(game ? game->carBurningColor : Color::Black());
        co_await WaitSeconds{0.1f};
    } while (t > 0);
}

void CarController::DisableObject() {
    ReleaseBurningEffect();
    Object().SetActive(false);
}

}  // namespace lr
