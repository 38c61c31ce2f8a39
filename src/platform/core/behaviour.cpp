/*
 * Passes a behaviour's routine, clock and input calls on to its scene's routine scheduler and its
 * engine, with the behaviour itself given as the owner of its routines.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/system/log.h"

namespace lr {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Logf("routine not started: '%s' is inactive", Object().Name().c_str());
        return {};
    }
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    GetScene().Routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return GetScene().Routines().IsRunning(handle);
}

const FrameTime& Behaviour::Time() const {
    return GetEngine().Time();
}

Input& Behaviour::GetInput() const {
    return GetEngine().GetInput();
}

// Teardown also calls this with false, so routines end even when a subclass overrides OnDisable or
// OnDestroy.
void Behaviour::LiveChanged(bool live) {
    if (!live) StopAllRoutines();
}

}  // namespace lr
