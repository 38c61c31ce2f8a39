#pragma once
// Behaviours: components with per-frame calls, trigger contacts and timed routines.

#include "platform/core/component.h"
#include "platform/core/frame_time.h"
#include "platform/core/routine.h"

namespace lr {

class Collider;
class Input;

/// A component the frame loop calls. Besides the Component lifecycle it gets:
/// - Start: once, in the first-frame phase of the first frame it is live, before its first Update.
/// - Update: every frame while live, in the every-frame phase.
/// - OnTriggerEnter: once per new overlap of a trigger volume with another volume, when either
///   of the two belongs to this behaviour's object; `other` is the volume of the other object.
/// Routines it starts stop when it stops being live or is destroyed.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    /// Starts `routine` owned by this behaviour; it runs at once up to its first wait.
    /// Returns none when the behaviour is not live (the routine is dropped) or when the routine
    /// finished without waiting.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops the routine; an empty or ended handle is ignored.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this behaviour.
    void StopAllRoutines();
    /// True while the routine runs.
    bool IsRoutineRunning(RoutineHandle handle) const;

    /// The frame clocks.
    const FrameTime& Time() const;
    /// This frame's pointer and keyboard state.
    Input& GetInput() const;

    /// Delivers a trigger contact (called by the physics layer in the physics phase).
    void DeliverTriggerEnter(Collider& other) {
        if (IsActiveAndEnabled()) OnTriggerEnter(other);
    }

  protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    void LiveChanged(bool live) override;

  private:
    friend class Scene;
    friend class RoutineScheduler;
    bool started_ = false;
    int routineCount_ = 0;
};

/// Implements Clone() for a concrete behaviour type.
template <class Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

}  // namespace lr
