#pragma once

#include "platform/core/component.h"

namespace lr {

/// While live (active in the hierarchy and enabled), asks the render system to darken the 3D
/// scene to `brightness` (0 black .. 1 as lit): a screen behind a menu panel. The darkening is
/// folded into the scene's shading, so unlike a full-screen translucent quad it costs no fill.
/// With several live dimmers the darkest wins; the render system eases the scene towards the
/// wanted brightness over `RenderSystem::kDimFadeSeconds`, and back to 1 when none is live.
class SceneDimmer final : public ComponentOf<SceneDimmer> {
  public:
    SceneDimmer() = default;
    explicit SceneDimmer(float b) : brightness(b) {}
    float brightness = 0.5f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lr
