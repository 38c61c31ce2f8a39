#pragma once
// The controller of the gameplay scene: the run's state machine, the road streaming and the
// environments, the object pools, the score ticking and the delayed scene loads.

#include <span>
#include <string>
#include <vector>

#include "core/environment_data.h"
#include "core/game_state.h"
#include "core/road_car.h"
#include "core/road_segment.h"
#include "core/road_spawner.h"
#include "platform/core/background_task.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object_pool.h"
#include "platform/image/image.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace lr {

class ParticleEffect;

/// The game-over picture made from the crash capture (`image`), or why there is none
/// (`error`, about the file at `path`).
struct CrashPicture {
    Image image;
    std::string path, error;
};

/// One per gameplay scene, published as `Instance`. At its first frame it resets the run's
/// stores (score, per-run coins), enters Prepare, lays `firstPathNumber` empty segments after
/// the scene's own first segment and, when an earlier run of this process ended in GameOver
/// (`isRestart`), starts playing at once. It owns the pools every road object is taken from:
/// nothing on the road is destroyed during a run, objects are deactivated and taken again.
///
/// What the scene data must give it (fields below): `firstPath`, the road segment placed in the
/// scene (tagged "Finish", carrying a PathController, its first child carrying the road surface
/// Renderer whose world bounds give the segment size); `pathTemplate`, a template of the same
/// kind; `leftLampTemplate`, `rightLampTemplate`, `moneyPackTemplate`, `healthPackTemplate`
/// (template objects; packs carry an ItemController and a BoxCollider); the particle templates
/// `carBurningParticleTemplate` and `moneyExplodeParticleTemplate` (ParticleEffect on a template
/// object); `carTemplates` (at least one traffic car template, see CarController);
/// `listEnvironmentTemplate` (at least one environment, at least one ground template per side,
/// the grounds drawn with `groundMaterial`); `groundMaterial`, the material shared by every
/// ground piece. Missing references log one line where they are needed and that step is skipped.
///
/// All calls happen on the frame-loop thread. Transitions do not check the current state; a
/// transition to the state already held raises no event but still performs its other steps.
class GameManager final : public ComponentOf<GameManager, RoadSpawner> {
  public:
    // --- Class-level members ------------------------------------------------------------
    /// The controller in charge; none when there is no live controller. A newer controller
    /// destroys the older one's scene object at once when it is created.
    static Handle<GameManager> Instance;
    /// Raised synchronously inside every state change with the new state. Subscribers
    /// (player car, screens, ad scheduler) subscribe when enabled and unsubscribe when disabled.
    static Event<lr::GameState> GameStateChanged;
    /// False when the process starts (and again once an engine is destroyed); set by every
    /// GameOver() and never cleared by the game.
    /// Read at the first frame of the gameplay scene: true means "start playing at once".
    static bool isRestart;

    // --- Read by others -----------------------------------------------------------------
    /// The run's state. GameOver before the first frame, so entering Prepare is announced.
    lr::GameState GameState() const { return gameState_; }
    /// True once a revive was granted in this run (reset at the first frame).
    bool IsRevived() const { return isRevived_; }
    /// Road segments laid by CreateNextPath since the scene started (the first one excluded).
    int SegmentsLaid() const { return segmentsLaid_; }

    // --- Tuning (construction defaults; scene data may set others) -----------------------
    int firstPathNumber = 5;        ///< segments laid at the first frame
    int minCarOnOnePath = 1;        ///< fewest traffic cars per segment (not in Prepare)
    int maxCarOnOnePath = 3;        ///< most traffic cars per segment, inclusive
    float carSpeed = 15;            ///< units per second handed to every spawned car
    float minCarDistance = 50;      ///< player distance at which a spawned car starts driving
    int survivingTime = 30;         ///< score points between environment changes (>= 1)
    float groundColorLerpTime = 2;  ///< seconds of the ground colour blend
    float coinFrequency = 0.5f;     ///< money pack chance per segment, in [0, 1]
    float healthFrequency = 0.15f;  ///< health pack chance per segment, in [0, 1]
    float reviveWaitTime = 4;       ///< seconds the revive offer stays open
    Color carFlashingColor = Color::White();  ///< first colour of a burning car's flashing
    Color carBurningColor = Color::Black();   ///< second colour; a burnt car keeps it

    // --- Scene references (scene data) ---------------------------------------------------
    Handle<SceneObject> pathTemplate;
    Handle<SceneObject> firstPath;
    Handle<SceneObject> leftLampTemplate;
    Handle<SceneObject> rightLampTemplate;
    Handle<SceneObject> moneyPackTemplate;
    Handle<SceneObject> healthPackTemplate;
    Handle<ParticleEffect> carBurningParticleTemplate;
    Handle<ParticleEffect> moneyExplodeParticleTemplate;
    MaterialRef groundMaterial;
    std::vector<Handle<SceneObject>> carTemplates;
    std::vector<EnvironmentData> listEnvironmentTemplate;

    // --- Pools and streaming state (kept by the controller; read-only for others) --------
    // Each pool is in creation order; a member is free while its object is inactive in the
    // hierarchy. Members are scene objects of this scene and live until it is unloaded.
    std::vector<Handle<RoadSegment>> listPathControl;
    std::vector<Handle<RoadCar>> listCarControl;
    std::vector<Handle<SceneObject>> listLeftLamp;
    std::vector<Handle<SceneObject>> listRightLamp;
    std::vector<Handle<SceneObject>> listMoneyPack;
    std::vector<Handle<SceneObject>> listHealthPack;
    std::vector<Handle<ParticleEffect>> listCarBurningParticle;
    std::vector<Handle<ParticleEffect>> listMoneyExplodeParticle;
    /// Ground pools, one record per entry of listEnvironmentTemplate (built at the first frame).
    std::vector<EnvironmentData> listEnvironment;
    Vec3 pathPos;              ///< world position of the next segment
    float pathZLength = 0;     ///< segment length along Z
    float pathXLength = 0;     ///< lateral offset of each ground piece from its segment
    int environmentIndex = 0;  ///< current environment
    int lampTurn = 1;          ///< -1: the next lamp goes left after the flip; +1: right
    int previousScore = 0;     ///< score at which the environment last changed

    GameManager() = default;
    /// Clones keep tuning and scene references, never pools or run state.
    GameManager(const GameManager& other);

    // --- Transitions ----------------------------------------------------------------------
    /// Enters Playing; background music after 0.5 s (a track not rendered yet starts when it
    /// is ready, if the state is still Playing then); starts CountScore and
    /// ChangeEnvironmentIndex (both end by themselves when the state leaves Playing). Routines
    /// of an earlier stretch of Playing still waiting are stopped first, so a quick return to
    /// Playing never ticks the score twice.
    void PlayingGame();
    /// Enters Revive; the music stops after 0.5 s.
    void Revive();
    /// Enters GameOver; the music stops after 0.5 s; isRestart = true (after the event).
    void GameOver();
    /// Grants the revive (IsRevived() is true before the Playing event), then PlayingGame().
    void SetContinueGame();
    /// Loads scene `sceneName` `delay` seconds of game time from now (at that frame's end), through
    /// the engine's delayed load.
    void LoadScene(std::string sceneName, float delay);

    // --- Road streaming -------------------------------------------------------------------
    /// Lays the next segment at `pathPos`, populates it (no traffic or pickups in Prepare),
    /// lays its left ground one frame later and its right ground and lamp one frame after that,
    /// and moves `pathPos` one segment ahead. Called by the recycler for each retired segment.
    void CreateNextPath();

    // --- Spawning (each takes a pool member, places it at world `pos`, activates it) -------
    /// A traffic car, then starts its Moving(carSpeed, minCarDistance).
    void CreateCar(Vec3 pos) override;
    void CreateMoneyPack(Vec3 pos) override;
    void CreateHealthPack(Vec3 pos) override;
    /// A burning effect at `pos`, attached to `parent` (keeping its world position) and played
    /// with its child effects. It burns on with `parent` and is free again once `parent` is
    /// deactivated; its next use detaches it from there.
    void PlayCarBurningParticle(Vec3 pos, SceneObject& parent);
    /// A one-shot money burst at `pos`; it returns to its pool after its particles' lifetime.
    void PlayMoneyExplodeParticle(Vec3 pos);

    // --- Screens ----------------------------------------------------------------------------
    /// A new texture (owned by the caller) decoded from the share service's screenshot file.
    /// When the file or the share service is missing, or the bytes are not a PNG, logs one line
    /// and returns a small neutral grey picture instead. The first call after GameOver() takes
    /// the picture that transition prepared on the worker, when the capture was in its file.
    TextureRef LoadedScrenshot();
    /// The picture GameOver() set the worker to prepare, as LoadedScrenshot() gives it, once the
    /// worker has it; none before that and when nothing was prepared. Never waits for the
    /// worker. Taken once: a later LoadedScrenshot() reads the file again.
    TextureRef PreparedScreenshotIfDone();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

  private:
    void SetGameState(lr::GameState state);
    void StartBackgroundMusic(float delay);
    void StopBackgroundMusic(float delay);
    Routine PlayBackgroundMusic(float delay);
    Routine PauseBackgroundMusic(float delay);
    Routine CountScore();

    void MeasureFirstPath();
    Routine CreateGrounds(Vec3 pathPos);
    Routine ChangeEnvironmentIndex();
    Routine ChangeGroundColor();

    RoadSegment* GetPathControl();
    RoadCar* GetCarControl();
    SceneObject* GetLeftGround();
    SceneObject* GetRightGround();
    SceneObject* GetLeftLamp();
    SceneObject* GetRightLamp();
    SceneObject* GetMoneyPack();
    SceneObject* GetHealthPack();
    ParticleEffect* GetCarBurningParticle();
    ParticleEffect* GetMoneyExplodeParticle();
    Routine PlayParticle(Handle<ParticleEffect> par);
    /// The first free member of `pool`, else a clone appended to it of `templates[0]`, or of a
    /// random entry when `randomTemplate`; nullptr (one log line) when there is no template.
    SceneObject* TakeObject(std::vector<Handle<SceneObject>>& pool,
                            std::span<const Handle<SceneObject>> templates, bool randomTemplate,
                            const char* what);
    /// The first free member of `pool`, else a clone of `original`; nullptr (one log line) when
    /// `original` reads none.
    template <class T>
    T* TakeMember(std::vector<Handle<T>>& pool, const SceneObject* original, const char* what);

    ObjectPool pool_;

    /// Starts making the game-over picture on the worker if the capture is in its file.
    void PrepareScreenshot();
    BackgroundTask<CrashPicture> preparedScreenshot_;

    lr::GameState gameState_ = lr::GameState::GameOver;
    bool isRevived_ = false;
    RoutineHandle countScore_;
    RoutineHandle changeEnvironment_;
    int segmentsLaid_ = 0;
};

}  // namespace lr
