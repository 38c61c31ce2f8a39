#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/frame_readback.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_view.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_capture.h"
#include "platform/render/scene_dimmer.h"

namespace lr {

RenderSystem::RenderSystem() : readback_(std::make_unique<FrameReadback>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::AddOverlay(OverlayDrawer& overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
        overlays_.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(OverlayDrawer& overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), &overlay), overlays_.end());
}

int RenderSystem::DrawCallsLastFrame() const {
    return renderer_ && !lastReused_ ? renderer_->DrawCallsLastFrame() : 0;
}

void RenderSystem::OnRender(Engine& engine) {
    Scene& scene = engine.GetScene();
    Camera* camera = Camera::Main(scene);
    RenderView view;
    CameraView cameraView;
    if (camera) {
        view = RenderView::FromCamera(*camera);
        cameraView = view.ToCameraView();
    }

    // Drawing needs a current context; headless runs (none) only simulate.
    if (!renderer_ && !glUnavailable_ && SDL_GL_GetCurrentContext()) {
        renderer_ = GlRenderer::Create();
        glUnavailable_ = !renderer_;
    }
    float wanted = 1.0f;
    for (const SceneDimmer* dimmer : scene.Extension<LiveList<SceneDimmer>>().Items())
        wanted = std::min(wanted, Clamp01(dimmer->brightness));
    float step = std::min(engine.Time().realDeltaTime, 0.1f) / kDimFadeSeconds;
    brightness_ = wanted < brightness_ ? std::max(wanted, brightness_ - step)
                                       : std::min(wanted, brightness_ + step);

    void* context = SDL_GL_GetCurrentContext();
    bool draw = renderer_ && context;
    dynamic_.Run(scene, engine.Time().deltaTime, camera && draw ? &cameraView : nullptr);
    lastReused_ = lastSame_ = false;
    if (!draw) return;
    readback_->Poll();

    Vec2 size = engine.ScreenSize();
    int width = std::max(1, static_cast<int>(size.x)),
        height = std::max(1, static_cast<int>(size.y));
    const RenderSettings& settings = scene.Extension<RenderSettings>();
    renderer_->SetSceneBrightness(brightness_);
    if (camera)
        queue_.Build(scene.Extension<LiveList<lr::Renderer>>().Items(),
                     Frustum(view.viewProjection), view.position, view.forward);
    SceneCapture& captures = scene.Extension<SceneCapture>();

    // Everything that decides the picture goes into the signature before it is drawn. While
    // the scene alone already differs it is drawn at once, so the rasteriser works on it while
    // the overlays are built; else the overlays decide.
    if (context != context_) {
        context_ = context;
        drawnOnContext_ = 0;
    }
    reusedSeconds_ += engine.Time().realDeltaTime;
    signature_.Begin();
    const bool forced = engine.TakeFreshPictureRequest() || captures.Pending() ||
                        drawnOnContext_ < kFramesDrawnFirst ||
                        reusedSeconds_ >= longestReuseSeconds;
    if (forced) signature_.ForceDraw();
    renderer_->AddFrameInputs(signature_, width, height);
    if (camera)
        GlRenderer::AddSceneInputs(signature_, view, settings, queue_, dynamic_.Batches(),
                                   dynamic_.BatchCount());
    else
        GlRenderer::AddClearInputs(signature_, Color::Black());
    // Where the scene differs from the last drawn frame's; a surface that does not keep its
    // pixels, or a forced frame, is drawn whole.
    damage_.Reset(width, height);
    if (forced || !damageRedraw || !engine.SurfaceKeepsPixels()) damage_.AddWhole();
    sceneDamage_.Find(camera ? &view : nullptr, settings, queue_, dynamic_.Batches(),
                      dynamic_.BatchCount(), brightness_, width, height, damage_);
    // A scene read back whole (the crash shot) leaves out no rows.
    const bool wholeScene = !overlayOcclusion_ || captures.Pending();
    EdgeRows sceneRows;
    auto drawScene = [&](EdgeRows rows) {
        renderer_->BeginFrame(width, height);
        sceneRows = rows;
        renderer_->SetCoveredRows(rows);
        if (camera)
            renderer_->DrawScene(view, settings, queue_, dynamic_.Batches(), dynamic_.BatchCount());
        else
            renderer_->Clear(Color::Black());
        // A picture of the world alone (the crash shot) is copied before the UI goes over it.
        if (captures.Pending()) readback_->Start(width, height, captures.TakeDrawn());
    };
    bool sceneDrawn = false;
    if (!signature_.SameSoFar() && damage_.Whole()) {
        // The overlays are not built yet: the rows they covered last are taken to be covered
        // again, and checked once they are. Only a frame drawn whole anyway starts this early:
        // a part to redraw is known once the overlays have said theirs.
        renderer_->SetDrawnArea({});
        drawScene(wholeScene ? EdgeRows{} : coveredRows_);
        sceneDrawn = true;
    }

    // A copy: an overlay may add or remove overlays while drawing.
    overlaysCopy_ = overlays_;
    signature_.Add(overlaysCopy_.size());
    for (OverlayDrawer* overlay : overlaysCopy_) {
        signature_.Add(static_cast<const void*>(overlay));
        overlay->BuildOverlay(engine, width, height, signature_);
    }
    EdgeRows covered;
    if (overlayOcclusion_)
        for (OverlayDrawer* overlay : overlaysCopy_) {
            EdgeRows rows = overlay->CoveredRows();
            covered.top = std::max(covered.top, rows.top);
            covered.bottom = std::max(covered.bottom, rows.bottom);
        }
    lastSame_ = signature_.End();
    if (lastSame_ && !drawEveryFrame) {
        // The picture on screen is this frame's: nothing to draw, nothing to swap.
        lastReused_ = true;
        ++framesReused_;
        lastDrawnShare_ = 0;
        engine.SetPictureDrawn(false);
        return;
    }
    reusedSeconds_ = 0;
    ++drawnOnContext_;
    coveredRows_ = covered;
    // Each overlay adds where it changed (and keeps this frame's to compare with); another set
    // of overlays, a draw an overlay forced, or nothing found (a frame drawn though the same)
    // draws whole.
    if (overlaysCopy_ != drawnOverlays_) damage_.AddWhole();
    drawnOverlays_ = overlaysCopy_;
    for (OverlayDrawer* overlay : overlaysCopy_) overlay->AddDamage(damage_);
    if (signature_.Forced() || damage_.Empty()) damage_.AddWhole();
    lastDrawnShare_ = damage_.Share();
    if (!damage_.Whole()) ++framesInPart_;
    // A scene drawn early that left out rows no longer covered is drawn again (the frame a
    // banner goes away, say).
    if (!sceneDrawn || sceneRows.top > covered.top || sceneRows.bottom > covered.bottom) {
        renderer_->SetDrawnArea(damage_.Whole() ? PixelRect{} : damage_.Rect());
        drawScene(wholeScene ? EdgeRows{} : covered);
    }
    for (OverlayDrawer* overlay : overlaysCopy_) {
        if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) continue;
        renderer_->PrepareOverlay();
        overlay->DrawOverlay(engine, width, height);
    }
    renderer_->EndFrame();
}

}  // namespace lr
