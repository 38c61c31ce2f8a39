#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_view.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_capture.h"
#include "platform/render/scene_dimmer.h"
#include "platform/render/screen_capture.h"
#include "platform/system/log.h"

namespace lr {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::AddOverlay(OverlayDrawer& overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
        overlays_.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(OverlayDrawer& overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), &overlay), overlays_.end());
}

int RenderSystem::DrawCallsLastFrame() const {
    return renderer_ ? renderer_->DrawCallsLastFrame() : 0;
}

const std::vector<PixelRect>& RenderSystem::LiveRects(const RenderView& view, int width, int height,
                                                      const std::vector<lr::Renderer*>& live,
                                                      const Frustum& frustum) {
    ScreenRects rects(view.viewProjection, width, height);
    for (const lr::Renderer* r : live) {
        Bounds box = r->WorldBounds();
        if (!frustum.Intersects(box)) continue;
        // Its blob shadow reaches past its bounds on the ground.
        if (r->castShadow) {
            box.extents.x = box.extents.x * 1.3f + 0.35f;
            box.extents.z = box.extents.z * 1.15f + 0.35f;
        }
        rects.AddBox(box);
    }
    for (size_t i = 0; i < dynamic_.BatchCount() && i < dynamic_.Batches().size(); ++i) {
        const DynamicBatch& b = dynamic_.Batches()[i];
        if (b.depthTest && !b.vertices.empty())
            rects.AddTriangles(&b.vertices[0].position, b.vertices.size(), sizeof(DynamicVertex));
    }
    liveRects_ = rects.Merged(kMaxDepthRects);
    return liveRects_;
}

void RenderSystem::DrawCameraScene(Scene& scene, const RenderView& view, int width, int height) {
    const RenderSettings& settings = scene.Extension<RenderSettings>();
    const auto& renderers = scene.Extension<LiveList<lr::Renderer>>().Items();
    const Frustum frustum(view.viewProjection);
    StillScene::Use use = StillScene::Use::None;
    if (useStillBackdrop && !backdropFailed_) {
        StillView still;
        still.viewProjection = view.viewProjection;
        still.position = view.position;
        still.width = width;
        still.height = height;
        still.brightness = brightness_;
        const Color colors[] = {settings.lightColor, settings.ambientColor, settings.skyTopColor,
                                settings.skyHorizonColor, settings.fogColor};
        float* packed = still.settings;
        for (Color c : colors) {
            *packed++ = c.r;
            *packed++ = c.g;
            *packed++ = c.b;
        }
        for (float v :
             {settings.lightDirection.x, settings.lightDirection.y, settings.lightDirection.z,
              settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f})
            *packed++ = v;
        use = still_.Update(renderers, still);
    }
    if (use == StillScene::Use::Redraw) {
        stillQueue_.Build(still_.Still(), frustum, view.position, view.forward);
        if (backdrop_.Begin(width, height)) {
            renderer_->DrawScene(view, settings, stillQueue_, dynamic_.Batches(), 0);
            backdrop_.End();
        } else {
            Log("the still scene is drawn whole each frame: no backdrop could be made");
            backdropFailed_ = true;
        }
    }
    if (use != StillScene::Use::None && !backdropFailed_) {
        framesWithoutBackdrop_ = 0;
        overBackdrop_ = true;
        queue_.Build(still_.Live(), frustum, view.position, view.forward);
        const std::vector<PixelRect>& depthRects =
            LiveRects(view, width, height, still_.Live(), frustum);
        backdrop_.Show(depthRects);
        renderer_->CountDrawCalls(1 + static_cast<int>(depthRects.size()));
        renderer_->DrawScene(view, settings, queue_, dynamic_.Batches(), dynamic_.BatchCount(),
                             true);
        return;
    }
    if (backdropFailed_) still_.Reset();
    // Back in motion for a while: the backdrop's memory goes until the next still view.
    if (backdrop_.Made() && ++framesWithoutBackdrop_ > kBackdropKeepFrames) backdrop_.Release();
    queue_.Build(renderers, frustum, view.position, view.forward);
    renderer_->DrawScene(view, settings, queue_, dynamic_.Batches(), dynamic_.BatchCount());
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

    bool draw = renderer_ && SDL_GL_GetCurrentContext();
    dynamic_.Run(scene, engine.Time().deltaTime, camera && draw ? &cameraView : nullptr);
    if (!draw) return;

    Vec2 size = engine.ScreenSize();
    int width = std::max(1, static_cast<int>(size.x)),
        height = std::max(1, static_cast<int>(size.y));
    renderer_->BeginFrame(width, height);
    renderer_->SetSceneBrightness(brightness_);
    overBackdrop_ = false;
    if (camera) {
        DrawCameraScene(scene, view, width, height);
    } else {
        renderer_->Clear(Color::Black());
    }
    // A picture of the world alone (the crash shot) is read before the UI goes over it.
    SceneCapture& captures = scene.Extension<SceneCapture>();
    if (captures.Pending()) captures.Serve(ScreenCapture::ReadFramebuffer(width, height));

    // A copy: an overlay may add or remove overlays while drawing.
    overlaysCopy_ = overlays_;
    for (OverlayDrawer* overlay : overlaysCopy_) {
        if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) continue;
        renderer_->PrepareOverlay();
        overlay->DrawOverlay(engine, width, height);
    }
}

}  // namespace lr
