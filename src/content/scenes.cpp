/*
 * Binds each scene name to a lambda that holds its own copy of the content, so a builder can still
 * run after the caller's GameContent is gone.
 */
#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "content/shop_scenes.h"
#include "platform/core/engine.h"

namespace lr {

void RegisterScenes(Engine& engine, const GameContent& content) {
    engine.RegisterScene("Gameplay",
                         [content](Scene& scene) { BuildGameplayScene(scene, content); });
    engine.RegisterScene("Upgrade", [content](Scene& scene) { BuildUpgradeScene(scene, content); });
    engine.RegisterScene("Character",
                         [content](Scene& scene) { BuildCharacterScene(scene, content); });
}

}  // namespace lr
