#pragma once
// The player's car: driving, steering, walls, speed, health, damage, healing, death, revive.

#include <vector>

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

class SceneObject;
class Renderer;
class MeshCollider;
class RigidBody;

/// The player car's state.
enum class PlayerState { Prepare = 0, Living = 1, Die = 2 };

/// Behaviour on the one player car of the gameplay scene, published as `Instance` (the newest
/// car wins; the older car's object is destroyed at once).
///
/// It follows the game controller: at its first frame it dresses itself as the selected
/// catalogue car and fills its health (Prepare); when the game enters Playing it starts living
/// (speed ramp to `minMovingSpeed` over one second, milestone increases); while the game is
/// Playing it moves along `MovingDirection()` every frame and steers while the left or right half
/// of the screen is held (or the Left/Right arrow keys). Touching a roadside wall straightens it.
///
/// Scene data the car's object must carry: a Renderer with one material, a MeshHolder, a
/// MeshCollider that is a trigger, a kinematic RigidBody, the tag "Player", two child trail
/// anchors (`leftTrailTrans`, `rightTrailTrans`), a `trailTemplate` carrying a Trail (on itself
/// or a child), and the effect objects `starEffect`, `auraEffect` (healing) and
/// `carBurningEffect` (after death), each optionally with ParticleEffects. The roadside walls
/// carry trigger volumes on objects tagged "LeftWall" and "RightWall".
class PlayerController final : public BehaviourOf<PlayerController> {
  public:
    /// The player car; none when there is no live car.
    static Handle<PlayerController> Instance;
    /// Raised with the new state whenever the player state changes.
    static Event<lr::PlayerState> PlayerStateChanged;
    /// Raised with (maximum health, current health) at every health change the health bar
    /// shows: prepare, damage, healing and revive.
    static Event<float, float> HealthBarChanged;

    // Tuning (scene data).
    float minMovingSpeed = 40;        ///< units/s reached by the start ramp
    float maxMovingSpeed = 80;        ///< milestone increases stop once the speed reaches this
    float speedIncreasingAmount = 5;  ///< units/s added at each score milestone
    float turningSpeed = 40;          ///< yaw rate, degrees/s (steering and straightening)
    int survivingTime = 60;           ///< score points between speed increases (> 0)
    int limitTurningAngle = 25;       ///< largest yaw to either side, degrees
    /// Seconds a released skid trail stays on the road before it fades, and the fade's length;
    /// then its object goes back to the car's trail pool.
    float trailLingerTime = 3.0f;
    float trailFadeTime = 1.0f;

    // References (scene data).
    Handle<SceneObject> starEffect, auraEffect, carBurningEffect;
    Handle<SceneObject> leftTrailTrans, rightTrailTrans;
    Handle<SceneObject> trailTemplate;

    PlayerController() = default;
    /// Clones keep the tuning and references, not the run state.
    PlayerController(const PlayerController& other);

    lr::PlayerState PlayerState() const { return playerState_; }
    /// Current forward speed, units per second.
    float MovingSpeed() const { return movingSpeed_; }
    /// World direction of motion, unit length.
    Vec3 MovingDirection() const { return movingDirection_; }
    float CurrentHealth() const { return currentHealth_; }
    /// Position where the car died last.
    Vec3 LastPos() const { return lastPos_; }
    /// True while damage and healing are locked (after a hit, a heal or a revive).
    bool IsAdjustingHealth() const { return isAdjustingHealth_; }
    /// True while a wall straightening runs (steering ignored).
    bool TouchDisable() const { return touchDisable_; }
    bool HitLeftWall() const { return hitLeftWall_; }
    bool HitRightWall() const { return hitRightWall_; }
    /// Score at which the speed was last raised.
    int PreviousScore() const { return previousScore_; }
    /// The skid-trail objects of the touch in progress (none when not steering).
    SceneObject* LeftTrail() const { return leftTrail_.Get(); }
    SceneObject* RightTrail() const { return rightTrail_.Get(); }
    /// Trail objects cloned so far (in use, lingering or pooled); stops growing once warm.
    size_t TrailObjectCount() const { return trailCount_; }

    /// Handler of the game controller's state event: Playing makes the car live.
    void GameManager_GameStateChanged(GameState state);
    /// A traffic car's hit: loses `damage` health unless the car is already at 0 or locked;
    /// locks for 0.5 s. At 0 the car dies and the game goes to Revive (first death of the run)
    /// or GameOver (after a revive).
    void TakeDamage(float damage);
    /// A health pack: heals by the healing value up to the maximum, plays the healing sound,
    /// shows the healing effects and locks for 1.2 s. Ignored while locked.
    void IncreaseHealth();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    struct LingeringTrail {
        Handle<SceneObject> trail;
        double releasedAt = 0;
        bool fading = false;
    };

    void SetPlayerState(lr::PlayerState state);
    void PlayerPrepare();
    void PlayerLiving();
    void PlayerDie();
    void ReviveRestore();
    void UpdateHealthBar();
    void SetEffectActive(const Handle<SceneObject>& effect, bool active);
    void PaintCar(const TextureRef& texture, Color color);
    void PaintCar(Color color);

    bool SteeringInput(bool& left) const;
    bool SteeringReleased() const;
    void Steer(bool left, float dt);
    float WrappedYaw() const;

    SceneObject* TakeTrail(Vec3 worldPosition);
    void ReleaseTrails();
    void UpdateLingeringTrails();

    Routine SettingMovingSpeed();
    Routine IncreasingMovingSpeed();
    Routine FixingNegativeRotation();
    Routine FixingPositiveRotation();
    Routine DisableAdjustingHealth();
    Routine EnableHealingEffects();
    Routine Flashing();

    lr::PlayerState playerState_ = lr::PlayerState::Die;
    float movingSpeed_ = 0;
    Handle<SceneObject> leftTrail_, rightTrail_;
    Handle<RigidBody> rigid_;
    Handle<MeshCollider> meshCollider_;
    Handle<Renderer> render_;
    Vec3 movingDirection_{0, 0, 1};
    TextureRef mainTexture_;
    Color originalColor_ = Color::White();
    Vec3 lastPos_;
    float currentHealth_ = 0;
    int previousScore_ = 0;
    bool touchDisable_ = false;
    bool hitLeftWall_ = false;
    bool hitRightWall_ = false;
    bool isAdjustingHealth_ = false;
    bool prepared_ = false;
    RoutineHandle flashing_;

    // Steering edges of the arrow keys (the pointer reports its own).
    bool keyLeftWasHeld_ = false, keyRightWasHeld_ = false;
    // Skid-trail pool: idle objects, and released ones still lying on the road.
    std::vector<Handle<SceneObject>> freeTrails_;
    std::vector<LingeringTrail> lingeringTrails_;
    size_t trailCount_ = 0;
};

}  // namespace lr
