#pragma once
// Keeps the started routines and resumes them at their frame phases.

#include <vector>

#include "platform/core/routine.h"

namespace lr {

class Behaviour;
struct FrameTime;

/// Owns every running routine of a scene. Routines are resumed in the order they were started.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes `routine`, runs it up to its first wait and keeps it if it has not finished.
    /// Returns an empty handle when it finished at once.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    /// Stops one routine. A routine that stops itself ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine owned by `owner`.
    void StopAll(const Behaviour& owner);
    /// True while the routine is started and has not ended.
    bool IsRunning(RoutineHandle handle) const;
    /// Number of routines started and not yet ended.
    size_t Count() const;

    /// Frame phase: routines waiting a frame or seconds whose wait has ended.
    void ResumeFrameWaits();
    /// Frame phase: routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    /// Frame phase: routines waiting for the physics step that just ran.
    void ResumePhysicsStep();

    /// Game time and frame number routines measure their waits against.
    const FrameTime& Time() const { return time_; }

  private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner;
        uint64_t id;
        bool running;
        bool stopRequested;
    };
    template <class Ready>
    void ResumeWhere(Ready ready);
    void Resume(size_t index);
    void Kill(size_t index);
    void Compact();

    const FrameTime& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace lr
