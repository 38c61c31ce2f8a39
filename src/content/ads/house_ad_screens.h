#pragma once
// The look of the desktop's house ads: the banner strip, the interstitial card and the
// rewarded clip, on a canvas above every screen of the game.

namespace lr {

class HouseAdNetwork;
class Scene;
class SceneObject;

/// Builds the house ad network on a new object under `holder` (the surviving service holder):
/// its canvas, its three panels and the cards of the game's cars and roads. The object is
/// built inactive; the caller activates it with the holder.
HouseAdNetwork& BuildHouseAdNetwork(Scene& scene, SceneObject& holder);

}  // namespace lr
