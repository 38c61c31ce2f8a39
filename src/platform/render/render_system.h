#pragma once
// The render phase: effects simulated, the scene drawn with its main camera, overlays on top.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/damage_region.h"
#include "platform/render/dynamic_batcher.h"
#include "platform/render/frame_signature.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/render_queue.h"
#include "platform/render/scene_damage.h"

namespace lr {

class FrameReadback;
class GlRenderer;

/// Draws the engine's scene each frame (FrameSystem::OnRender) with Camera::Main(scene) and
/// the scene's RenderSettings into the current GL framebuffer at engine.ScreenSize(), then
/// calls the overlays in the order they were added. Between the two it takes the scene's
/// SceneCapture requests, whose pictures are read back over the next frames (FrameReadback)
/// so the frame never waits for them. Without a GL context (headless) it still
/// simulates dynamic drawables so effects age the same way, and draws nothing.
/// A frame whose picture would be exactly the one on screen is not drawn at all: before any GL
/// call the scene's inputs and each overlay's (BuildOverlay) go into a FrameSignature, and when
/// it equals the last drawn frame's the frame issues no GL drawing and tells the engine
/// (Engine::SetPictureDrawn(false)), so the loop driver does not swap. The first frames on a
/// context, a fresh-picture request (Engine::RequestFreshPicture), a crash capture and a picture
/// reused for longestReuseSeconds always draw. The rows at the screen's edges that an overlay
/// will paint over wholly (OverlayDrawer::CoveredRows) are left out of the scene, except on frames
/// whose scene is read back.
/// Where the surface keeps its pixels from one frame to the next (Engine::SurfaceKeepsPixels), a
/// frame that is drawn redraws only the rectangle it differs in from the last drawn frame
/// (SceneDamage for the 3D, OverlayDrawer::AddDamage for each overlay): scissored to it, with the
/// 3D draws that miss it left out. Anything global, a forced draw or a rectangle over most of
/// the screen draws the whole frame.
/// Destroy it (or remove it from the engine) before the window that owns the context.
class RenderSystem final : public FrameSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    void OnRender(Engine& engine) override;

    /// Adds an overlay drawn after the scene every frame (borrowed; remove it before it dies).
    void AddOverlay(OverlayDrawer& overlay);
    void RemoveOverlay(OverlayDrawer& overlay);

    /// Whether the rows at the screen's edges that an overlay will paint over wholly
    /// (OverlayDrawer::CoveredRows: a banner across the bottom) are left out of the scene; on
    /// unless turned off. The picture is the same either way.
    void SetOverlayOcclusion(bool on) { overlayOcclusion_ = on; }
    /// Draw calls of the last rendered frame, scene and overlays (0 without GL or when the
    /// frame was reused).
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
    /// What the last frame drew: batches of the visible renderers.
    const RenderQueue& Queue() const { return queue_; }

    /// True when the last frame left the picture on screen as it was (nothing drawn).
    bool LastFrameReused() const { return lastReused_; }
    /// True when the last frame's inputs equalled the last drawn frame's, whether or not it was
    /// drawn (with drawEveryFrame it is drawn anyway).
    bool LastFrameSame() const { return lastSame_; }
    /// Frames left undrawn since this system was made.
    int64_t FramesReused() const { return framesReused_; }
    /// Bytes of the last frame's signature.
    size_t SignatureBytes() const { return signature_.Size(); }
    /// The longest a picture stays on screen undrawn, in real seconds: then a frame is drawn
    /// again even if nothing changed, for displays that might drop a picture not presented
    /// again without saying so (no expose event). 0 draws every frame.
    double longestReuseSeconds = 1.0;
    /// Whether a frame may redraw only the part that changed, where the surface keeps its pixels
    /// (on unless turned off). The picture is the same either way.
    bool damageRedraw = true;
    /// The share of the screen the last frame drew: 1 whole, less when it redrew only a part, 0
    /// when nothing was drawn.
    float LastFrameDrawnShare() const { return lastDrawnShare_; }
    /// Frames drawn in part since this system was made.
    int64_t FramesDrawnInPart() const { return framesInPart_; }
    /// Draws every frame but still decides (LastFrameSame): for tests that compare the pixels
    /// of frames found the same.
    bool drawEveryFrame = false;
    /// Frames drawn on a new context before any is reused: its warm-up draws and first uploads.
    static constexpr int kFramesDrawnFirst = 3;

  private:
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FrameReadback> readback_;
    bool glUnavailable_ = false;
    RenderQueue queue_;
    DynamicBatcher dynamic_;
    std::vector<OverlayDrawer*> overlays_;
    std::vector<OverlayDrawer*> overlaysCopy_;
    float brightness_ = 1.0f;
    bool overlayOcclusion_ = true;
    // The rows the overlays covered in the last drawn frame: a scene drawn before this
    // frame's overlays are built leaves them out.
    EdgeRows coveredRows_;
    FrameSignature signature_;
    SceneDamage sceneDamage_;
    DamageRegion damage_;
    // The overlays of the last drawn frame: another set or order redraws the whole screen.
    std::vector<OverlayDrawer*> drawnOverlays_;
    float lastDrawnShare_ = 0;
    int64_t framesInPart_ = 0;
    void* context_ = nullptr;  // the GL context the frames were drawn on
    int drawnOnContext_ = 0;
    double reusedSeconds_ = 0;  // real time since the last drawn frame
    int64_t framesReused_ = 0;
    bool lastReused_ = false, lastSame_ = false;
};

}  // namespace lr
