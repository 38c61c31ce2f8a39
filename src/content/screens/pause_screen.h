#pragma once
// The pause panel of the gameplay scene and the HUD's pause button.

namespace lr {

class SceneObject;
class ScreenWidgets;
class UIManager;

/// Adds a PauseController to the screens' canvas `canvas`, with its "PauseUI" panel (the road
/// dimmed behind "PAUSED" and a ResumeBtn) on top of everything built before, and a round
/// PauseBtn in the top-left corner of `hud`.
void BuildPauseScreen(ScreenWidgets& kit, SceneObject& canvas, SceneObject& hud, UIManager& ui);

}  // namespace lr
