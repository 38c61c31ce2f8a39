/*
 * Runs one frame as a fixed sequence of phases over a single Scene object, which is kept across
 * loads and filled again by each builder. The clocks advance once at the top of the frame, and the
 * later phases work from those values. Load requests only queue up while the phases run; cleanup
 * picks one, after the deferred destroys.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/engine_statics.h"
#include "platform/system/log.h"

namespace lr {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, time_)) {}

Engine::~Engine() {
    scene_.reset();
    // Class-level game state goes with the engine that used it: the next one starts afresh,
    // as a new process would.
    EngineStatics::ResetAll();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool Engine::LoadScene(std::string_view name, float delay) {
    if (!HasScene(name)) {
        Logf("unknown scene '%.*s'; staying in '%s'", static_cast<int>(name.size()), name.data(),
             scene_->Name().c_str());
        return false;
    }
    if (delay > 0) {
        pendingLoads_.push_back({std::string(name), time_.time + delay, time_.frameCount});
    } else {
        // Due time 0 sorts ahead of a delayed load: if one is due at 10.5 and an immediate request
        // is made in that same frame, the immediate one wins.
        pendingLoads_.push_back({std::string(name), 0, 0});
    }
    return true;
}

std::optional<std::string> Engine::TakeDueLoad() {
    // The same tolerance as timed waits, so a load and a routine due together go together.
    constexpr double kEpsilon = 1e-6;
    const PendingLoad* due = nullptr;
    for (const PendingLoad& load : pendingLoads_) {
        if (load.requestFrame == time_.frameCount || time_.time + kEpsilon < load.dueTime) continue;
        // Ties go to the later request, as a later call replaces an earlier one.
        if (!due || load.dueTime <= due->dueTime) due = &load;
    }
    if (!due) return std::nullopt;
    // Copied before the clear, because due points into the vector.
    std::string name = due->name;
    pendingLoads_.clear();
    return name;
}

bool Engine::LoadSceneNow(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Logf("unknown scene '%.*s'", static_cast<int>(name.size()), name.data());
        return false;
    }
    scene_->Load(it->first, it->second);
    return true;
}

void Engine::AddSystem(FrameSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end())
        systems_.push_back(&system);
}

void Engine::RemoveSystem(FrameSystem& system) {
    std::erase(systems_, &system);
}

namespace {

/// Times the phases of one frame: each Enter ends the phase before.
class PhaseClock {
  public:
    PhaseClock(Engine::Phase& phase, Engine::PhaseTimes& times) : phase_(phase), times_(times) {
        times_.fill(0);
    }
    void Enter(Engine::Phase next) {
        auto now = std::chrono::steady_clock::now();
        // The first Enter of a frame finds Idle and only notes the start time; the closing
        // Enter(Idle) records Cleanup.
        if (phase_ != Engine::Phase::Idle)
            times_[static_cast<size_t>(phase_)] =
                std::chrono::duration<double, std::milli>(now - since_).count();
        since_ = now;
        phase_ = next;
    }

  private:
    Engine::Phase& phase_;
    Engine::PhaseTimes& times_;
    std::chrono::steady_clock::time_point since_;
};

}  // namespace

void Engine::Frame(float dt, float realDt) {
    // Must come before the pause zeroes dt: a paused frame given only 0.016 still moves real time
    // on by 0.016.
    if (realDt < 0) realDt = dt;
    if (paused_) dt = 0;
    time_.deltaTime = dt;
    time_.realDeltaTime = realDt;
    time_.time += dt;
    time_.realTime += realDt;
    ++time_.frameCount;
    pictureDrawn_ = true;
    Scene& scene = *scene_;

    PhaseClock clock(phase_, phaseMs_);
    clock.Enter(Phase::Input);
    input_.BeginFrame();
    for (auto* s : systems_) s->OnInput(*this);

    clock.Enter(Phase::Physics);
    physicsAccumulator_ += dt;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    // With a step of 1/60, a frame of 0.04 s takes two steps and leaves about 0.0067 s for the
    // next one. The 1e-9 lets a sum that rounding left just short of a step still count. At the
    // cap of five, a 0.2 s frame has seven steps left over, of which one is kept.
    while (physicsAccumulator_ + 1e-9 >= step && steps < maxSteps_) {
        physicsAccumulator_ -= step;
        ++steps;
        ++time_.physicsSteps;
        for (auto* s : systems_) s->OnPhysicsStep(*this, time_.fixedDeltaTime);
        scene.Routines().ResumePhysicsStep();
    }
    // A long frame drops the steps it could not take instead of spiralling.
    if (steps == maxSteps_) physicsAccumulator_ = std::min(physicsAccumulator_, step);

    clock.Enter(Phase::FirstFrame);
    scene.RunStarts();

    clock.Enter(Phase::EveryFrame);
    scene.RunUpdates();

    clock.Enter(Phase::Routines);
    scene.Routines().ResumeFrameWaits();

    clock.Enter(Phase::Render);
    for (auto* s : systems_) s->OnRender(*this);

    clock.Enter(Phase::EndOfFrame);
    scene.Routines().ResumeEndOfFrame();
    for (auto* s : systems_) s->OnEndOfFrame(*this);

    clock.Enter(Phase::Cleanup);
    scene.FlushDestroyed();
    // Loading last means the phases before it have finished with the old scene's objects.
    if (std::optional<std::string> name = TakeDueLoad()) LoadSceneNow(*name);
    clock.Enter(Phase::Idle);
}

}  // namespace lr
