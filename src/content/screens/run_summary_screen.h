#pragma once
// The home screen's player card, the game-over score line, the wide-screen game-over layout and
// the fades of the gameplay screens' panels.

namespace lr {

class SceneObject;
class ScreenWidgets;
class UIManager;

/// Adds a RunSummaryController to the screens' canvas `canvas` and its elements to the menu
/// panel of `ui` (the coin balance, best score and selected car on the home screen; this run's
/// score and a "NEW BEST!" badge on the game-over screen), lays the game-over card out for
/// windows wider than tall, and makes the HUD, revive, menu and pause panels fade in when shown.
/// Call after the other panels are built.
void BuildRunSummary(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui);

}  // namespace lr
