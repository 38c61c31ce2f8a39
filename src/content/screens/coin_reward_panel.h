#pragma once
// The layout of the coin reward panel.

namespace lr {

class RewardedCoinsController;
class ScreenWidgets;
class SceneObject;

/// Builds the coin reward panel over the whole of `canvas`: a dimmed screen (presses go through
/// to the buttons under it), a title, the sunburst behind a large coin, and the running count in
/// a pill under it. The content moves up with the game-over screen it is shown over, which stays
/// `bannerClearance` canvas units less clear of the ad banner than its height. The panel object
/// ("RewardedCoinsPanel") is left hidden; returns its controller, wired. Build it after the other
/// panels so it is drawn over them.
RewardedCoinsController& BuildCoinRewardPanel(ScreenWidgets& kit, SceneObject& canvas,
                                              float bannerClearance);

}  // namespace lr
