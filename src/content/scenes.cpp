#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "platform/core/engine.h"

namespace lr {

void RegisterScenes(Engine& engine, const GameContent& content) {
    engine.RegisterScene("Gameplay",
                         [content](Scene& scene) { BuildGameplayScene(scene, content); });
}

}  // namespace lr
