#pragma once
// The HUD's feedback elements: pickup and heal popups, the hit flash, the speed readout.

namespace lr {

class SceneObject;
class ScreenWidgets;
class UIManager;

/// Adds a RunFeedbackController to the screens' canvas `canvas` and its elements to the HUD of
/// `ui`: a "+coins" popup under the coin counter, a "+health" popup under the health bar, a
/// full-screen hit flash, a km/h readout under the coin counter and a "SPEED UP!" banner.
void BuildHudFeedback(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui);

}  // namespace lr
