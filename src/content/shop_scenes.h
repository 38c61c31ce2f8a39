#pragma once
// The two shop scenes: "Upgrade" (the upgrade shop) and "Character" (the car carousel).

#include "content/scenes.h"

namespace lr {

class Scene;

/// Builds the "Upgrade" scene: the service holder (when the game starts here), the showroom
/// with the selected car on the turntable, and the upgrade shop's screen.
void BuildUpgradeScene(Scene& scene, const GameContent& content = {});

/// Builds the "Character" scene: the service holder (when the game starts here), the showroom
/// and the carousel that lays out the catalogue's cars at its first frame.
void BuildCharacterScene(Scene& scene, const GameContent& content = {});

}  // namespace lr
