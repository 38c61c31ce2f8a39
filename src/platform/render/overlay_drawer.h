#pragma once

namespace lr {

class Engine;

/// Something drawn over the finished 3D frame (the UI canvas). Registered with
/// RenderSystem::AddOverlay; borrowed, so it must be removed (or outlive the system).
class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;
    /// Render phase, after the scene: draw into the current framebuffer of `width` x `height`
    /// pixels. GL state on entry: full viewport, no depth test or culling, straight alpha
    /// blending, texture unit 0 active. Any state may be left behind.
    virtual void DrawOverlay(Engine& engine, int width, int height) = 0;
};

}  // namespace lr
