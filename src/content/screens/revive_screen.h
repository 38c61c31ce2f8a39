#pragma once
// The revive offer of the gameplay scene.

namespace lr {

class SceneObject;
class ScreenWidgets;
class UIManager;

/// Builds the "ReviveUI" panel on the screens' canvas `canvas` and wires it into the
/// ReviveController of `ui`: the road dimmed behind "CONTINUE?", the countdown ring
/// (ReviveCoverImg) around a round ReviveBtn, and a SkipBtn. Built hidden.
void BuildReviveScreen(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui);

}  // namespace lr
