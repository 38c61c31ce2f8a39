#pragma once
// The ad scheduler, the two network adapters and the desktop's house ad network on the
// service holder.

namespace lr {

class Scene;
class SceneObject;
class AdManager;
struct GameContent;

/// Adds the ads to `holder` (the service holder, still inactive): the house ad network with its
/// view, the AdMob and placement adapters on house clients, and the scheduler with the game's
/// rules. `content` carries the command line's ad switches. Returns the scheduler, which the
/// caller wires into the registry.
AdManager& BuildAdServices(Scene& scene, SceneObject& holder, const GameContent& content);

}  // namespace lr
