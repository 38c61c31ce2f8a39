#pragma once
// The object that carries the services and survives scene loads.

#include "content/scenes.h"
#include "platform/core/scene.h"

namespace lr {

class ServicesManager;

/// The registry in charge, building the service holder first when there is none: the
/// registry with the score, coin, sound (effect clips now, the music one frame after the start),
/// share and catalogue services, and the catalogue's car templates, kept across scene loads.
/// Every scene calls it, so whichever scene the game starts in has its services; later calls
/// find the holder in charge and build nothing (a second holder would only destroy itself).
ServicesManager& EnsureServiceHolder(Scene& scene, const GameContent& content);

}  // namespace lr
