#pragma once
// The frame loop: one call of Frame() runs every phase of one frame, in a fixed order.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/frame_time.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace lr {

class Engine;

/// An engine system (physics, UI, rendering, capture) hooked into the frame phases.
/// Systems are borrowed: they must outlive the engine's use of them (remove or destroy the
/// engine first).
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    /// Input phase, after the pointer and keys of this frame are known (UI hit-testing).
    virtual void OnInput(Engine&) {}
    /// One fixed physics step of `dt` seconds: sync, simulate, write back, deliver contacts.
    virtual void OnPhysicsStep(Engine&, float /*dt*/) {}
    /// Render phase, after routines: simulate effects, lay out UI, draw.
    virtual void OnRender(Engine&) {}
    /// End of frame, after end-of-frame routines (screen capture reads the frame here).
    virtual void OnEndOfFrame(Engine&) {}
};

/// Builds a scene's objects. Registered by name; run by scene loads.
using SceneBuilder = std::function<void(Scene&)>;

/// Owns the scene and runs the frame loop. One per process in the game; tests make their own.
///
/// Frame order (Frame()):
///   1. input        Input::BeginFrame, then FrameSystem::OnInput
///   2. physics      zero or more fixed steps; for each: FrameSystem::OnPhysicsStep (sync
///                   transforms, simulate, write back dynamic bodies, deliver trigger contacts
///                   once per new overlap), then routines waiting for the next physics step
///   3. first frame  Behaviour::Start for live behaviours that have not started
///   4. every frame  Behaviour::Update
///   5. routines     routines whose frame or seconds wait has ended
///   6. render       FrameSystem::OnRender
///   7. end of frame routines waiting for the end of the frame, then FrameSystem::OnEndOfFrame
///   8. cleanup      deferred destroys, then a requested scene load that has come due
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Registers the builder of scene `name` (replacing an earlier one).
    void RegisterScene(std::string name, SceneBuilder builder);
    /// True when a builder is registered under `name`.
    bool HasScene(std::string_view name) const;
    /// Asks for `name` to be loaded at the end of the frame in which `delay` seconds of game time
    /// have passed (phase 8); 0 = the end of this frame. The request belongs to the engine, not to
    /// a behaviour, so it holds whatever the scene contains. When several requests are pending,
    /// the first to come due is loaded and the others are dropped with the scene they were made
    /// in. An unknown name writes one log line, returns false and leaves the current scene.
    bool LoadScene(std::string_view name, float delay = 0);
    /// True while a requested scene load has not happened yet.
    bool LoadPending() const { return !pendingLoads_.empty(); }
    /// Loads `name` now. For start-up and tests only, never from inside a frame.
    bool LoadSceneNow(std::string_view name);

    Scene& GetScene() { return *scene_; }
    const FrameTime& Time() const { return time_; }
    Input& GetInput() { return input_; }

    /// Runs one frame of `dt` game seconds; `realDt` is the wall-clock time (defaults to dt).
    /// While paused, game time stands still: the frame runs with a game step of 0 (no physics
    /// steps, no waits in game seconds ending), while real time, input, UI and drawing go on.
    void Frame(float dt, float realDt = -1.0f);
    /// Stops or restarts game time from the next frame on (a paused game).
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    /// Hooks a system into the frame phases, after those added before.
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    /// Seconds of one physics step (default 1/60) and the most steps one frame may take.
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
    void SetMaxPhysicsStepsPerFrame(int steps) { maxSteps_ = steps; }

    /// Frame rate the loop driver aims for when vsync does not pace it (0 = unlimited).
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }

    /// Size of the screen (window drawable) in pixels, set by the loop driver.
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    /// Asks for the next picture the renderer decides on to be drawn even where it would be the
    /// same as the one on screen: a read-back of the finished frame, or a window whose shown
    /// picture may have been spoilt, needs one. Holds until a renderer takes it.
    void RequestFreshPicture() { freshPicture_ = true; }
    /// True once after RequestFreshPicture (the renderer asks, as it decides).
    bool TakeFreshPictureRequest() { return std::exchange(freshPicture_, false); }
    /// Whether this frame drew its picture (true until the renderer says otherwise, in its render
    /// phase): false when it left the last one on screen, and then there is nothing to swap.
    bool PictureDrawn() const { return pictureDrawn_; }
    void SetPictureDrawn(bool drawn) { pictureDrawn_ = drawn; }
    /// Whether the surface drawn into still holds the last drawn frame's pixels when the next
    /// frame starts (Window::KeepsPixels), set by the loop driver: then a frame may redraw only
    /// the part of the picture that changed. False until said.
    bool SurfaceKeepsPixels() const { return surfaceKeepsPixels_; }
    void SetSurfaceKeepsPixels(bool keeps) { surfaceKeepsPixels_ = keeps; }

    /// Asks the loop driver to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// The phase the frame loop is in, for tests and assertions.
    enum class Phase {
        Idle,
        Input,
        Physics,
        FirstFrame,
        EveryFrame,
        Routines,
        Render,
        EndOfFrame,
        Cleanup
    };
    Phase CurrentPhase() const { return phase_; }
    /// Wall-clock milliseconds each phase of the last frame took, indexed by Phase (Idle stays
    /// 0). Benchmarks read it to tell which part of a slow frame was slow.
    using PhaseTimes = std::array<double, static_cast<size_t>(Phase::Cleanup) + 1>;
    const PhaseTimes& LastFramePhaseMs() const { return phaseMs_; }

  private:
    /// The pending load to run at this frame's end, if one has come due; clears the others.
    std::optional<std::string> TakeDueLoad();

    FrameTime time_;
    bool paused_ = false;
    Input input_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<FrameSystem*> systems_;
    struct PendingLoad {
        std::string name;
        double dueTime = 0;        ///< game time at which the load may happen
        int64_t requestFrame = 0;  ///< a delayed load never happens in the frame it was asked in
    };
    std::vector<PendingLoad> pendingLoads_;
    double physicsAccumulator_ = 0;
    int maxSteps_ = 5;
    int targetFrameRate_ = 60;
    Vec2 screenSize_{720, 1280};
    bool quitRequested_ = false;
    bool freshPicture_ = false;
    bool pictureDrawn_ = true;
    bool surfaceKeepsPixels_ = false;
    Phase phase_ = Phase::Idle;
    PhaseTimes phaseMs_{};
};

}  // namespace lr
