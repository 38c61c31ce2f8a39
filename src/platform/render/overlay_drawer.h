#pragma once

namespace lr {

class DamageRegion;
class Engine;
class FrameSignature;

/// Rows of pixels at the top and at the bottom edge of the framebuffer.
struct EdgeRows {
    int top = 0;
    int bottom = 0;
};

/// Something drawn over the finished 3D frame (the UI canvas). Registered with
/// RenderSystem::AddOverlay; borrowed, so it must be removed (or outlive the system).
class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;
    /// Render phase, before anything of the frame is drawn: builds what DrawOverlay will draw
    /// on a `width` x `height` framebuffer and adds everything that decides its pixels to
    /// `signature`. A frame whose signature equals the last drawn one's is not drawn at all
    /// (DrawOverlay is not called). This default cannot tell and forces the frame to be drawn.
    virtual void BuildOverlay(Engine& engine, int width, int height, FrameSignature& signature);
    /// Render phase, after the scene: draw into the current framebuffer of `width` x `height`
    /// pixels. GL state on entry: full viewport, no depth test or culling, straight alpha
    /// blending, texture unit 0 active. Any state may be left behind.
    virtual void DrawOverlay(Engine& engine, int width, int height) = 0;
    /// After BuildOverlay: the rows at the top and bottom edge whose every pixel the built
    /// overlay will write opaque, whatever lies below (none by default). The scene may leave
    /// them out.
    virtual EdgeRows CoveredRows() const { return {}; }
    /// After BuildOverlay, on a frame that will be drawn: adds to `region` the pixels where the
    /// built overlay differs from what it drew in the last drawn frame (DrawOverlay then draws
    /// with the scissor on the part of the screen redrawn), and keeps this frame's as the one to
    /// compare the next with. This default cannot tell: the whole screen.
    virtual void AddDamage(DamageRegion& region);
};

}  // namespace lr
