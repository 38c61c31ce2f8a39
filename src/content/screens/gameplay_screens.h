#pragma once
// The layout of the gameplay scene's screens and the screens controller wired to it.

namespace lr {

class Scene;
class SceneObject;

/// Name of the canvas object BuildGameplayScreens makes.
inline constexpr const char* kGameplayScreensName = "Screens";
/// Names of the HUD's two top-corner points, which carry the pieces shown in those corners.
inline constexpr const char* kHudTopLeftName = "TopLeftCorner";
inline constexpr const char* kHudTopRightName = "TopRightCorner";

/// Builds the gameplay scene's screens: a canvas (720 x 1280 reference, kept whole on any window
/// shape) carrying the UIManager and its three parts (HudController, MenuController,
/// ReviveController), with the HUD (score clock, coin balance, health bar), the home
/// / game-over panel (title, play, restart, best score, crash picture, daily reward, free coins,
/// the services and settings button groups), the revive offer and the coin reward panel. Button
/// objects are named after the UIManager handler they call. Returns the canvas object. Call once
/// per gameplay scene build; the scene also needs a UiSystem on the engine to draw and press them.
SceneObject& BuildGameplayScreens(Scene& scene);

}  // namespace lr
