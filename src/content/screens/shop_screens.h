#pragma once
// The layouts of the two shop scenes' screens, wired to their behaviours.

namespace lr {

class Scene;
class SceneObject;

/// Builds the upgrade shop's screen: the top bar with the back button, the title and the coin
/// balance, and one card per upgrade (health, healing) with its cover (icon, name, level) and
/// its buy button showing the price. The UpgradeController rides on the canvas, wired to every
/// piece; buttons are named after its handlers. Returns the canvas object.
SceneObject& BuildUpgradeScreens(Scene& scene);

/// Builds the car carousel's screen and its CharacterScroller: the top bar with the back
/// button and title, the select and unlock buttons at the bottom (named after the handlers),
/// a swipe hint, and in the world the balance, the centred car's name and its price tag.
/// Returns the canvas object.
SceneObject& BuildCharacterScreens(Scene& scene);

}  // namespace lr
