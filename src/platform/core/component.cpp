/*
 * Turns changes in the object's state and the enabled flag into lifecycle calls, by comparing the
 * live state now with the one last reported.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace lr {

Scene& Component::GetScene() const {
    return object_->GetScene();
}
Engine& Component::GetEngine() const {
    return object_->GetScene().GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy() && !object_->IsTemplate() &&
           !object_->IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLiveState();
}

void Component::RefreshLiveState() {
    if (!object_ || object_->IsTemplate() || object_->IsDestroyed()) return;
    // The enabled flag is not asked here: a disabled component on an active object gets Awake but
    // no OnEnable.
    if (!awoken_ && object_->ActiveInHierarchy()) {
        awoken_ = true;
        Awake();
        // Awake may have deactivated or destroyed the object.
        if (object_->IsDestroyed()) return;
    }
    bool live = IsActiveAndEnabled();
    if (live == live_) return;
    // Stored before the callbacks, so a SetEnabled call inside OnEnable is compared with the new
    // state.
    live_ = live;
    if (live)
        OnEnable();
    else
        OnDisable();
    LiveChanged(live);
}

void Component::Teardown() {
    if (live_) {
        live_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    LiveChanged(false);
}

}  // namespace lr
