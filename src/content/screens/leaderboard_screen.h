#pragma once
// The layout of the leaderboard panel and the controller wired to it.

namespace lr {

class LeaderboardViewController;
class SceneObject;
class ScreenWidgets;

/// Builds the leaderboard panel under `canvas` (a 720 x 1280 reference canvas): a dimmed
/// backdrop that takes every press, a window with the title and the close button ("CloseBtn"),
/// the name panel (input "UsernameInput", error line, "ConfirmBtn"), the board (the player's own
/// rank and score, and a list that scrolls by drag, with its row template), and the offline
/// panel on top. The panel starts hidden; returns its controller (on the panel's object).
LeaderboardViewController& BuildLeaderboardScreen(ScreenWidgets& kit, SceneObject& canvas);

}  // namespace lr
