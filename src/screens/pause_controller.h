#pragma once
// Pausing a run: the game stops behind a "paused" panel until the player resumes.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;

/// The pause part of the screens, on the screens' canvas object beside UIManager. While the
/// game is Playing, the window losing the focus or being minimised (a phone's home button),
/// Escape or the back key pauses the run: game time stops (Engine::SetPaused), `pauseUI`
/// shows and the music pauses. `ResumeBtn` (or Escape / back again) hides the panel, resumes
/// the music and game time. The HUD's pause button calls `PauseBtn`. Leaving the scene while
/// paused restarts game time. References are scene data; an unwired one reads none.
class PauseController final : public BehaviourOf<PauseController> {
  public:
    Handle<SceneObject> pauseUI;
    /// HUD elements shown only while a run can be paused (the pause button).
    Handle<SceneObject> pauseBtn;

    bool IsPaused() const { return paused_; }

    // --- Button handlers (bound in the scene data; no code calls them) --------------------
    void PauseBtn();
    void ResumeBtn();

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Pause();
    void Resume();
    bool paused_ = false;
};

}  // namespace lr
