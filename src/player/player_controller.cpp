// PlayerController: lifecycle, states, driving, walls and skid trails. Health, damage, healing,
// death and the revive are in player_controller_health.cpp.

#include "player/player_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/engine_statics.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/trail.h"
#include "player/data_controller.h"
#include "services/character_info.h"
#include "services/character_manager.h"
#include "services/score_manager.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr {
namespace {

GameManager* Game() {
    return GameManager::Instance.Get();
}

ServicesManager* Services() {
    return ServicesManager::Instance.Get();
}

// Looks on the car object itself first, then among its children, so a catalogue car may carry its
// mesh or renderer on either. Returns null when neither has one.
template <class T>
T* OnCarTemplate(const SceneObject& car) {
    if (T* own = car.GetComponent<T>()) return own;
    return car.GetComponentInChildren<T>(true);
}

}  // namespace

Handle<PlayerController> PlayerController::Instance;
Event<PlayerState> PlayerController::PlayerStateChanged;
Event<float, float> PlayerController::HealthBarChanged;

namespace {
// Both events are static and outlive any one car, so their subscribers are cleared here and not by
// the car's own lifecycle methods.
const EngineStatics kResetPerEngine([] {
    PlayerController::PlayerStateChanged.Clear();
    PlayerController::HealthBarChanged.Clear();
});
}  // namespace

// Copies the tuning values and the effect and trail references. Run state such as health, speed,
// wall flags, trail pools and prepared_ is left at its defaults, so a copy prepares itself and
// does not share the source's trails.
PlayerController::PlayerController(const PlayerController& other)
    : ComponentOf(other),
      minMovingSpeed(other.minMovingSpeed),
      maxMovingSpeed(other.maxMovingSpeed),
      speedIncreasingAmount(other.speedIncreasingAmount),
      turningSpeed(other.turningSpeed),
      survivingTime(other.survivingTime),
      limitTurningAngle(other.limitTurningAngle),
      trailLingerTime(other.trailLingerTime),
      trailFadeTime(other.trailFadeTime),
      starEffect(other.starEffect),
      auraEffect(other.auraEffect),
      carBurningEffect(other.carBurningEffect),
      leftTrailTrans(other.leftTrailTrans),
      rightTrailTrans(other.rightTrailTrans),
      trailTemplate(other.trailTemplate) {}

// --- Lifecycle -------------------------------------------------------------------------------

void PlayerController::Awake() {
    // The newest car wins. The older one is destroyed before Instance is set, so its OnDestroy
    // cannot clear the new car's registration.
    if (PlayerController* older = Instance.Get(); older && older != this)
        older->GetScene().DestroyImmediate(older->Object());
    Instance = this;
    freeTrails_.reserve(8);
    lingeringTrails_.reserve(8);
}

void PlayerController::OnDestroy() {
    // A car that has already been replaced must leave the newer car's Instance alone.
    if (Instance.Get() == this) Instance = nullptr;
}

void PlayerController::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &PlayerController::GameManager_GameStateChanged);
}

void PlayerController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this,
                                              &PlayerController::GameManager_GameStateChanged);
}

void PlayerController::Start() {
    // The car may have been prepared by the state event already; preparing again would take a
    // living car back to Prepare and refill its health.
    if (!prepared_) PlayerPrepare();
}

void PlayerController::SetPlayerState(lr::PlayerState state) {
    // Setting the current state again raises nothing, so listeners see changes only. The field is
    // written before the event, so a listener that reads the state gets the new one.
    if (state == playerState_) return;
    playerState_ = state;
    PlayerStateChanged.Raise(state);
}

void PlayerController::GameManager_GameStateChanged(GameState state) {
    if (state != GameState::Playing) return;
    // A restarted run enters Playing at the game controller's first frame, which may come
    // before the car's own: the car gets ready first, or it would fall back to Prepare.
    if (!prepared_) PlayerPrepare();
    PlayerLiving();
}

void PlayerController::PlayerPrepare() {
    prepared_ = true;
    SetPlayerState(lr::PlayerState::Prepare);
    SceneObject& self = Object();
    render_ = self.GetComponent<Renderer>();
    meshCollider_ = self.GetComponent<MeshCollider>();
    rigid_ = self.GetComponent<RigidBody>();

    // Dress as the selected catalogue car: its mesh and material (our own copy, so flashing
    // and burning touch this car only) and its trail anchor points.
    lr::CharacterManager* catalogue = Services() ? Services()->CharacterManager() : nullptr;
    // Without services, a catalogue or a selected car, the object keeps the mesh and material it
    // came with.
    if (SceneObject* car = catalogue ? catalogue->Character(catalogue->SelectedIndex()) : nullptr) {
        if (const MeshHolder* carMesh = OnCarTemplate<MeshHolder>(*car)) {
            if (MeshHolder* holder = self.GetComponent<MeshHolder>())
                holder->SetSharedMesh(carMesh->SharedMesh());
            // The collider takes the same mesh as the one drawn, so contacts match the visible
            // shape.
            if (MeshCollider* collider = meshCollider_.Get())
                collider->SetSharedMesh(carMesh->SharedMesh());
        }
        if (const Renderer* carRenderer = OnCarTemplate<Renderer>(*car); carRenderer && render_)
            render_->SetSharedMaterial(carRenderer->SharedMaterial());
        if (const CharacterInfo* info = car->GetComponent<CharacterInfo>()) {
            if (leftTrailTrans && info->leftTrail)
                leftTrailTrans->SetLocalPosition(info->leftTrail->LocalPosition());
            if (rightTrailTrans && info->rightTrail)
                rightTrailTrans->SetLocalPosition(info->rightTrail->LocalPosition());
        }
    }
    // Read after the material swap, so the remembered texture and colour are those of the selected
    // car.
    if (Renderer* renderer = render_.Get()) {
        Material& material = renderer->GetMaterial();
        mainTexture_ = material.mainTexture;
        originalColor_ = material.color;
    }

    currentHealth_ = DataController::Get_Health_Value();
    UpdateHealthBar();

    SetEffectActive(starEffect, false);
    SetEffectActive(auraEffect, false);
    SetEffectActive(carBurningEffect, false);
}

// The state must be Living before the routines start, because IncreasingMovingSpeed ends as soon
// as it sees another state. A revived run is restored first, then gets its speed ramp again from
// the start.
void PlayerController::PlayerLiving() {
    SetPlayerState(lr::PlayerState::Living);
    if (GameManager* game = Game(); game && game->IsRevived()) ReviveRestore();
    StartRoutine(SettingMovingSpeed());
    StartRoutine(IncreasingMovingSpeed());
}

// --- Driving ---------------------------------------------------------------------------------

void PlayerController::Update() {
    // Done before the game state check, so trails already released go on fading and return to the
    // pool when the game is not Playing.
    UpdateLingeringTrails();
    bool left = false;
    const bool steering = SteeringInput(left);
    // Letting go of one input while another still steers is no release: going from the left arrow
    // straight to the right one keeps the same trails.
    const bool released = SteeringReleased() && !steering;
    Input& input = GetInput();
    // Stored after SteeringReleased has compared last frame's values, and before the early return,
    // so the flags stay current outside Playing too.
    keyLeftWasHeld_ = input.KeyHeld(Key::Left);
    keyRightWasHeld_ = input.KeyHeld(Key::Right);

    GameManager* game = Game();
    if (!game || game->GameState() != GameState::Playing) return;
    const float dt = Time().deltaTime;

    if (steering && !touchDisable_) {
        // Trails are taken as a pair, at the first steering frame while neither slot is filled;
        // later frames of the same turn keep drawing with them.
        if (!leftTrail_ && !rightTrail_ && leftTrailTrans && rightTrailTrans) {
            leftTrail_ = TakeTrail(leftTrailTrans->Position());
            rightTrail_ = TakeTrail(rightTrailTrans->Position());
        }
        Steer(left, dt);
    }

    // The car moves in each Playing frame, steered or not, along the direction last set by Steer
    // or by a wall.
    Object().SetPosition(Object().Position() + movingDirection_ * (movingSpeed_ * dt));

    if (released && leftTrail_ && rightTrail_) ReleaseTrails();
}

bool PlayerController::SteeringInput(bool& left) const {
    Input& input = GetInput();
    // A press that the UI has consumed does not steer. A usable pointer press takes precedence
    // over the arrow keys, and the left arrow over the right.
    if (input.PointerHeld() && !input.PointerConsumed()) {
        Vec2 screen = input.PointerPosition();
        float x;
        if (Camera* camera = Camera::Main(GetScene())) {
            x = camera->ScreenToViewportPoint(screen).x;
        } else {
            float width = GetEngine().ScreenSize().x;
            // Without a camera the screen width is used; a width of 0 reads as the middle, which
            // counts as left.
            x = width > 0 ? screen.x / width : 0.5f;
        }
        left = x <= 0.5f;
        return true;
    }
    // The arrow keys hold the left or right half of the screen.
    if (input.KeyHeld(Key::Left)) {
        left = true;
        return true;
    }
    if (input.KeyHeld(Key::Right)) {
        left = false;
        return true;
    }
    return false;
}

bool PlayerController::SteeringReleased() const {
    Input& input = GetInput();
    // A key release is found by comparing with the flags Update stored in the frame before.
    return input.PointerReleased() || (keyLeftWasHeld_ && !input.KeyHeld(Key::Left)) ||
           (keyRightWasHeld_ && !input.KeyHeld(Key::Right));
}

// Gives left turns a negative angle, so a yaw of 350 compares as -10 against the limits and
// against 0.
float PlayerController::WrappedYaw() const {
    return WrapDegrees180(Object().EulerAngles().y);
}

// Turns the car about y towards one side and points its movement along its nose. A step may pass
// the limit, and the next call sets it back: with limit 45, yaw -44 and a step of 2, the car
// reaches -46, then -45.
void PlayerController::Steer(bool left, float dt) {
    SceneObject& self = Object();
    const float yaw = WrappedYaw();
    const float limit = static_cast<float>(limitTurningAngle);
    // The yaw read back from the rotation carries rounding noise: a car set exactly to the
    // limit must count as there, or it would turn one more step every other frame.
    constexpr float kAtLimit = 1e-3f;
    if (left) {
        // Steering away from a wall clears its flag, which allows the next contact with it to
        // count again.
        hitRightWall_ = false;
        // Against the wall, leaving early also keeps movingDirection_ straight ahead, as
        // OnTriggerEnter set it.
        if (hitLeftWall_) return;
        if (yaw > -limit + kAtLimit)
            self.SetEulerAngles(self.EulerAngles() + Vec3(0, -turningSpeed * dt, 0));
        else
            self.SetEulerAngles(Vec3(0, -limit, 0));
    } else {
        hitLeftWall_ = false;
        if (hitRightWall_) return;
        if (yaw < limit - kAtLimit)
            self.SetEulerAngles(self.EulerAngles() + Vec3(0, turningSpeed * dt, 0));
        else
            self.SetEulerAngles(Vec3(0, limit, 0));
    }
    movingDirection_ = self.Forward();
}

// Raises the speed from 0 to minMovingSpeed over one second: with frames of 0.25 s it is a
// quarter, half, three quarters, then all of it. Clamping makes the last value exact even when a
// frame overshoots.
Routine PlayerController::SettingMovingSpeed() {
    float t = 0;
    do {
        t += Time().deltaTime;
        movingSpeed_ = Lerp(0.0f, minMovingSpeed, Clamp01(t));
        co_await NextFrame{};
    } while (t < 1);
}

Routine PlayerController::IncreasingMovingSpeed() {
    // A non-positive interval would make every score a milestone (and divide by zero).
    if (survivingTime <= 0) co_return;
    while (playerState_ == lr::PlayerState::Living) {
        lr::ScoreManager* scores = Services() ? Services()->ScoreManager() : nullptr;
        int score = scores ? scores->Score() : 0;
        // A score lasts for many frames, so previousScore_ makes each milestone count once. With
        // survivingTime 10, the speed rises at 10, 20, 30 and so on; 0 is excluded because it
        // divides evenly too.
        if (score != 0 && score != previousScore_ && score % survivingTime == 0) {
            previousScore_ = score;
            movingSpeed_ += speedIncreasingAmount;
            // Tested after the increase, so the last step may end above the maximum: 19 plus 2
            // with a maximum of 20 stays at 21, and the routine ends.
            if (movingSpeed_ >= maxMovingSpeed) co_return;
        }
        co_await NextFrame{};
    }
}

// --- Walls -----------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(Collider& other) {
    // Only a driving car straightens: the thrown body of a dead car tumbles freely.
    if (playerState_ != lr::PlayerState::Living) return;
    SceneObject& wall = other.Object();
    // The flag stays set until the player steers the other way, so touching the same wall again
    // meanwhile does not start a second straightening routine.
    if (wall.CompareTag("LeftWall") && !hitLeftWall_) {
        touchDisable_ = true;
        hitLeftWall_ = true;
        // Movement turns straight ahead at once, while the routine turns the body to match over
        // the next frames.
        movingDirection_ = Vec3(0, 0, 1);
        // Steering is off from here, so the skid marks end at the wall without waiting for the
        // player to let go.
        if (leftTrail_ && rightTrail_) ReleaseTrails();
        StartRoutine(FixingNegativeRotation());
    } else if (wall.CompareTag("RightWall") && !hitRightWall_) {
        touchDisable_ = true;
        hitRightWall_ = true;
        if (leftTrail_ && rightTrail_) ReleaseTrails();
        movingDirection_ = Vec3(0, 0, 1);
        StartRoutine(FixingPositiveRotation());
    }
}

// Turns a car that points left back to yaw 0. At yaw -3 with steps of 2 it goes to -1, then 1,
// which ends the loop, and is then set to exactly 0. A car already at 0 or beyond skips the
// turning.
Routine PlayerController::FixingNegativeRotation() {
    SceneObject& self = Object();
    float yaw = WrappedYaw();
    while (yaw < 0) {
        self.SetEulerAngles(self.EulerAngles() + Vec3(0, turningSpeed * Time().deltaTime, 0));
        yaw = WrappedYaw();
        co_await NextFrame{};
    }
    self.SetEulerAngles(Vec3(0, 0, 0));
    // Steering returns only once the car is straight, so Steer and this routine do not both turn
    // it.
    touchDisable_ = false;
}

// The mirror of FixingNegativeRotation for the right wall: it lowers a positive yaw until it
// reaches or passes 0, then sets it to 0 and gives steering back.
Routine PlayerController::FixingPositiveRotation() {
    SceneObject& self = Object();
    float yaw = WrappedYaw();
    while (yaw > 0) {
        self.SetEulerAngles(self.EulerAngles() - Vec3(0, turningSpeed * Time().deltaTime, 0));
        yaw = WrappedYaw();
        co_await NextFrame{};
    }
    self.SetEulerAngles(Vec3(0, 0, 0));
    touchDisable_ = false;
}

// --- Skid trails -----------------------------------------------------------------------------

SceneObject* PlayerController::TakeTrail(Vec3 worldPosition) {
    SceneObject* trail = nullptr;
    // Pooled handles may point to trails destroyed since; those are discarded until a live one
    // turns up or the pool is empty.
    while (!trail && !freeTrails_.empty()) {
        trail = freeTrails_.back().Get();
        freeTrails_.pop_back();
    }
    if (!trail) {
        // With no template the slots stay empty and the car drives without marks.
        if (!trailTemplate) return nullptr;
        trail = &GetScene().Instantiate(*trailTemplate);
        ++trailCount_;
    }
    trail->SetPositionAndRotation(worldPosition, Quat::Identity());
    if (Trail* strip = trail->GetComponentInChildren<Trail>(true)) {
        // The car's pool decides when a trail fades and is reused; the trail never ends itself.
        strip->autoFadeDelay = -1;
        strip->destroyWhenFaded = false;
        // Cleared after the move, so a reused strip does not stretch from where it was last used
        // to the car.
        strip->Clear();
        strip->emitting = true;
    }
    trail->SetActive(true);
    trail->SetParent(&Object(), true);
    return trail;
}

void PlayerController::ReleaseTrails() {
    const double now = Time().time;
    for (Handle<SceneObject>* slot : {&leftTrail_, &rightTrail_}) {
        if (SceneObject* trail = slot->Get()) {
            // Detached from the car, so the marks stay on the road as it drives on.
            trail->SetParent(nullptr, true);
            // The handle is copied into the list before the slot is emptied below; an empty slot
            // is what lets Update take new trails at the next turn.
            lingeringTrails_.push_back({*slot, now, false});
        }
        *slot = nullptr;
    }
}

void PlayerController::UpdateLingeringTrails() {
    const double now = Time().time;
    std::erase_if(lingeringTrails_, [&](LingeringTrail& lingering) {
        SceneObject* trail = lingering.trail.Get();
        // A trail destroyed elsewhere is dropped from the list and does not go back to the pool.
        if (!trail) return true;
        const double age = now - lingering.releasedAt;
        // Ages count from the release: with a linger time of 1 and a fade time of 0.5, fading
        // starts at 1 s and the trail is free at 1.5 s. The flag makes FadeOut run once per
        // release.
        if (!lingering.fading && age >= trailLingerTime) {
            if (Trail* strip = trail->GetComponentInChildren<Trail>(true))
                strip->FadeOut(trailFadeTime);
            lingering.fading = true;
        }
        if (lingering.fading && age >= trailLingerTime + trailFadeTime) {
            // Hidden and kept for TakeTrail to reuse, so later turns need a new instance only when
            // the pool has none.
            trail->SetActive(false);
            freeTrails_.push_back(lingering.trail);
            return true;
        }
        return false;
    });
}

}  // namespace lr
