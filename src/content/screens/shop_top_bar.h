#pragma once
// The bar along the top of the two shop screens: the back button, the screen's title and,
// optionally, the coin balance in a pill.

#include <string>

#include "platform/ui/button_handler.h"

namespace lr {

class Scene;
class SceneObject;
class ScreenWidgets;
class UiText;

/// Makes the shop's canvas object (720 x 1280 reference, kept whole on any window shape),
/// built inactive so the caller can wire its behaviour before it goes live.
SceneObject& MakeShopCanvas(Scene& scene, const char* name);

/// Adds the back button (named "BackBtn", calling `onBack`) and `title` along the top of
/// `canvas`.
void AddShopTopBar(ScreenWidgets& kit, SceneObject& canvas, const std::string& title,
                   ButtonHandler onBack);

/// Adds a coin balance pill at the top right of `canvas`; returns its label.
UiText& AddBalancePill(ScreenWidgets& kit, SceneObject& canvas);

}  // namespace lr
