#pragma once

#include "platform/core/math.h"
#include "platform/core/scene_extension.h"

namespace lr {

/// The scene's lighting and atmosphere; scene builders set it, it survives until changed.
struct RenderSettings final : SceneExtension {
    explicit RenderSettings(class Scene&) {}
    Vec3 lightDirection = Vec3(-0.4f, -1.0f, 0.5f).Normalized();  ///< direction light travels
    Color lightColor{1.0f, 0.97f, 0.9f, 1};
    Color ambientColor{0.45f, 0.5f, 0.58f, 1};
    Color skyTopColor = Color::Hex(0x3d8fe0);
    Color skyHorizonColor = Color::Hex(0xcfe8f7);
    bool fog = true;
    Color fogColor = Color::Hex(0xcfe8f7);
    float fogStart = 60.0f;
    float fogEnd = 200.0f;
};

}  // namespace lr
