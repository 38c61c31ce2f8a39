#pragma once
// The "Gameplay" scene: the run, its road and its screens.

#include "content/scenes.h"
#include "platform/core/scene.h"

namespace lr {

/// Builds the gameplay scene into `scene`: the service holder (once per process), the game
/// controller with its templates and tuning, the first road segment with its grounds, the
/// player car with its trail anchors and effects, the follow camera ("MainCamera"), the
/// recycler and the "Respawn" volume behind the car, the sky, fog and sun, and the screens.
void BuildGameplayScene(Scene& scene, const GameContent& content = {});

}  // namespace lr
