#pragma once
// The first run's hint on how to steer.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;

/// On the screens' canvas object. The first time a run is under way on this device it shows
/// `hintUI` ("hold left / right to steer"), hidden while the run is paused; the first steer (the
/// left or right half of the screen held, or an arrow key) hides it and stores `kShownKey`, so it
/// never shows again.
class SteerHintController final : public BehaviourOf<SteerHintController> {
  public:
    /// Preference key set to 1 once the player has steered (integer, absent = not yet).
    static constexpr const char* kShownKey = "STEER_HINT_SHOWN";

    Handle<SceneObject> hintUI;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace lr
