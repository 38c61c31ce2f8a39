#pragma once
// The render phase: effects simulated, the scene drawn with its main camera, overlays on top.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/dynamic_batcher.h"
#include "platform/render/gl_backdrop.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/render_queue.h"
#include "platform/render/still_scene.h"

namespace lr {

class GlRenderer;
struct RenderView;
class Frustum;

/// Draws the engine's scene each frame (FrameSystem::OnRender) with Camera::Main(scene) and
/// the scene's RenderSettings into the current GL framebuffer at engine.ScreenSize(), then
/// calls the overlays in the order they were added. Between the two it serves the scene's
/// SceneCapture requests. Without a GL context (headless) it still
/// simulates dynamic drawables so effects age the same way, and draws nothing.
/// While the camera stands still (a menu over the road) the part of the scene that does not
/// move is drawn once into a backdrop and copied to the screen each frame; what moves, blended
/// meshes and effects are drawn over it (see StillScene).
/// Destroy it (or remove it from the engine) before the window that owns the context.
class RenderSystem final : public FrameSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    void OnRender(Engine& engine) override;

    /// Adds an overlay drawn after the scene every frame (borrowed; remove it before it dies).
    void AddOverlay(OverlayDrawer& overlay);
    void RemoveOverlay(OverlayDrawer& overlay);

    /// Draw calls of the last rendered frame, scene and overlays (0 without GL).
    int DrawCallsLastFrame() const;
    /// Renderers culled by the camera's frustum in the last frame.
    int CulledLastFrame() const { return queue_.CulledCount(); }
    /// The GL renderer once a frame was drawn on a context, else nullptr (overlays use it for
    /// texture uploads and draw-call counting).
    GlRenderer* Renderer() { return renderer_.get(); }
    /// Seconds the scene takes to ease to the brightness its live SceneDimmers ask for.
    static constexpr float kDimFadeSeconds = 0.3f;
    /// The brightness the 3D scene was drawn with last (1 = as lit). Kept across scene loads,
    /// so a new scene fades in from the dimmed one.
    float SceneBrightness() const { return brightness_; }
    /// What the last frame drew: batches of the visible renderers (over a backdrop: of those
    /// drawn live).
    const RenderQueue& Queue() const { return queue_; }
    /// Whether the still part of a scene behind a menu may be kept in a backdrop. Off: on the
    /// software rasteriser, putting the backdrop back (a textured full-screen draw, and depth
    /// restored where live things touch it) and redrawing it whenever a wreck or a thrown car
    /// settles cost more than drawing the flat-shaded scene whole (720x1280, two raster
    /// threads: revive 10.2-10.7 ms median drawn whole against 13.0-19.5 with the backdrop,
    /// p99 14 against 26-28, and 12 MB less at the peak). Worth trying where a framebuffer copy
    /// is cheap.
    bool useStillBackdrop = false;
    /// Whether the last frame showed a backdrop instead of drawing the still scene.
    bool DrewOverBackdropLastFrame() const { return overBackdrop_; }

  private:
    std::unique_ptr<GlRenderer> renderer_;
    bool glUnavailable_ = false;
    /// Draws the camera's scene, from the backdrop where it can.
    void DrawCameraScene(Scene& scene, const RenderView& view, int width, int height);
    /// Where the renderers drawn live and this frame's effects may meet the backdrop in depth.
    const std::vector<PixelRect>& LiveRects(const RenderView& view, int width, int height,
                                            const std::vector<lr::Renderer*>& live,
                                            const Frustum& frustum);

    RenderQueue queue_, stillQueue_;
    DynamicBatcher dynamic_;
    StillScene still_;
    GlBackdrop backdrop_;
    /// Frames drawn whole before an unused backdrop is freed.
    static constexpr int kBackdropKeepFrames = 120;
    /// More rectangles of live depth than this are drawn as the one around them all.
    static constexpr size_t kMaxDepthRects = 8;
    std::vector<PixelRect> liveRects_;
    bool backdropFailed_ = false, overBackdrop_ = false;
    int framesWithoutBackdrop_ = 0;
    std::vector<OverlayDrawer*> overlays_;
    std::vector<OverlayDrawer*> overlaysCopy_;
    float brightness_ = 1.0f;
};

}  // namespace lr
