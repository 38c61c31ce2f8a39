/*
 * Turns pointer and key input into clicks, focus and list scrolling, and walks the live canvases
 * to build one mesh that is drawn over the scene. Hit testing and painting walk the same sorted
 * canvases with matching skip rules, so what is painted last at a point is also what is pressed
 * there. Layouts are applied before either walk, since both read the rectangles that lists move.
 * BuildOverlay builds the mesh and signs it, AddDamage compares it and DrawOverlay draws it.
 * Panels queued by PrepareToShow run through the same paint code into a separate mesh, to fill the
 * glyph atlas and collect pictures for upload.
 */
#include "platform/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/frame_signature.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_system.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_3d.h"
#include "platform/ui/ui_gl_renderer.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/vertical_layout.h"

namespace lr {

namespace {

// Elements this transparent are neither drawn nor pressed.
constexpr float kInvisibleAlpha = 0.001f;
// A frame whose glyphs overflow the atlas lets go of those not drawn for this many frames.
constexpr int64_t kKeepGlyphFrames = 180;

// Counts the ancestors: an object without a parent has depth 0, its child 1.
int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

Rect Intersect(Rect a, Rect b) {
    Rect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
           {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    // Rectangles that do not meet would come out inside out: x ranges 0..10 and 20..30 give min 20
    // and max 10. Raising max to min makes that an empty rectangle at 20.
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

}  // namespace

// A panel that is already waiting keeps its place. The queue holds handles, and PrepareQueued
// drops an entry whose handle no longer gives an object.
void PrepareToShow(SceneObject& root) {
    auto& queue = root.GetScene().Extension<UiRegistry>().toPrepare;
    for (const Handle<SceneObject>& queued : queue)
        if (queued.Get() == &root) return;
    queue.emplace_back(&root);
}

// Includes the panel being worked on, which leaves the queue only when it is done or given up.
size_t UiSystem::PanelsToPrepare(Engine& engine) {
    return engine.GetScene().Extension<UiRegistry>().toPrepare.size();
}

UiSystem::UiSystem(std::vector<std::string> fontDirectories) : text_(std::move(fontDirectories)) {}

UiSystem::~UiSystem() {
    DetachRenderSystem();
}

void UiSystem::DetachRenderSystem() {
    if (render_) render_->RemoveOverlay(*this);
    render_ = nullptr;
}

void UiSystem::UseRenderSystem(RenderSystem& render) {
    if (render_ != &render) DetachRenderSystem();
    render_ = &render;
    render.AddOverlay(*this);
}

// Sorts a copy, so the registry's own list keeps its order. The result refers to sorted_, which
// the next call overwrites: do not hold it across another call.
const std::vector<Canvas*>& UiSystem::SortedCanvases(Scene& scene) {
    sorted_ = scene.Extension<UiRegistry>().canvases;
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Canvas* a, const Canvas* b) { return DrawsBefore(*a, *b); });
    return sorted_;
}

// --- Input ---------------------------------------------------------------------------------

void UiSystem::HitNode(const SceneObject& o, const UiLayout& parent, bool root, Vec2 point,
                       WalkState state, Hit& hit) {
    // `state` is passed by value, so a clip or scroll view set here reaches this element's
    // descendants but not its siblings, while `hit` is shared by the whole walk. For a root,
    // `parent` is already the root's own layout.
    if (!o.ActiveInHierarchy()) return;
    if (!root && o.GetComponent<Canvas>()) return;  // drawn and hit as a root of its own
    UiLayout layout = root ? parent : LayoutObject(o, parent);
    if (layout.alpha <= kInvisibleAlpha) return;
    const UiRect* rect = o.GetComponent<UiRect>();
    // A point outside this element does not end the walk: children may stick out of their parent
    // and are tested on their own, unless a clip rules them out.
    bool inside = rect && layout.Contains(point) && (!state.clipped || state.clip.Contains(point));
    if (inside) {
        UiScrollView* view = o.GetComponent<UiScrollView>();
        if (view && !view->IsActiveAndEnabled()) view = nullptr;
        // Set before the hit is recorded, so a press on the view's bare background scrolls it too.
        // With nested views the innermost one under the point wins.
        if (view) state.scroll = view;
        // Later (higher) elements overwrite earlier ones: the walk is in draw order.
        UiButton* button = o.GetComponent<UiButton>();
        UiInputField* field = o.GetComponent<UiInputField>();
        // A button takes precedence over an input field on the same object. A disabled one falls
        // through to blocksInput, and an element that matches no case leaves the hit from below
        // standing.
        if (button && button->IsActiveAndEnabled())
            hit = {button, nullptr, state.scroll, true};
        else if (field && field->IsActiveAndEnabled())
            hit = {nullptr, field, state.scroll, true};
        else if (rect->blocksInput || view)
            hit = {nullptr, nullptr, state.scroll, true};
    }
    // The clip is widened to children only after the element itself was tested, so it never cuts
    // its own element. It is the upright screen box, even when the element is turned.
    if (rect && rect->clipChildren) {
        Rect box = layout.ScreenBounds();
        state.clip = state.clipped ? Intersect(state.clip, box) : box;
        state.clipped = true;
    }
    for (const SceneObject* child : o.Children()) HitNode(*child, layout, false, point, state, hit);
}

UiSystem::Hit UiSystem::HitTest(Scene& scene, Vec2 screen, Vec2 point) {
    Hit hit;
    for (Canvas* canvas : SortedCanvases(scene)) {
        // Forgets what the lower canvases gave, even where this canvas has nothing under the
        // point, and still reports a hit so that the press is consumed.
        if (canvas->blocksInputBelow) hit = {nullptr, nullptr, nullptr, true};
        HitNode(canvas->Object(), canvas->RootLayout(screen), true, point, {}, hit);
    }
    return hit;
}

void UiSystem::ApplyLayouts(Scene& scene) {
    auto& layouts = scene.Extension<UiRegistry>().layouts;
    if (layouts.empty()) return;
    // Inner lists first: an outer list stacks rows whose heights the inner ones just fitted.
    std::sort(layouts.begin(), layouts.end(), [](UiVerticalLayout* a, UiVerticalLayout* b) {
        // A list at depth 5 is applied before the one at depth 3 that contains it. Sorting the
        // registry's list in place is fine because its order carries no meaning.
        return Depth(a->Object()) > Depth(b->Object());
    });
    for (UiVerticalLayout* layout : layouts) layout->Apply();
}

// Only vertical movement counts. With a dragThreshold of 10 and a press at y 100, nothing moves
// until the pointer reaches 90 or 110. The first DragBy then gets the full 10, because
// lastPointer_ starts at the press point, and later calls get only the movement since the last
// one.
void UiSystem::HandleDrag(Input& input, float dt) {
    UiScrollView* view = scroll_.Get();
    if (!view || !input.PointerHeld()) return;
    Vec2 point = input.PointerPosition();
    if (!view->IsDragging()) {
        if (std::fabs(point.y - pressAt_.y) < view->dragThreshold) return;
        // From here the finger moves the list: whatever button it started on lets go.
        if (UiButton* b = pressed_.Get()) b->held_ = b->pointerInside_ = false;
        // Forgetting the button also keeps OnInput from setting its pointerInside_ again while the
        // drag goes on.
        pressed_.Reset();
        view->BeginDrag();
        lastPointer_ = pressAt_;
    }
    view->DragBy(point.y - lastPointer_.y, dt);
    lastPointer_ = point;
}

void UiSystem::OnInput(Engine& engine) {
    Input& input = engine.GetInput();
    Scene& scene = engine.GetScene();
    auto& registry = scene.Extension<UiRegistry>();
    const Vec2 screen = engine.ScreenSize();
    const Vec2 point = input.PointerPosition();

    if (UiInputField* field = registry.focused.Get()) field->HandleKeys(input);
    // The walks need current rectangles, but a pointer that merely hovers needs no hit test, so
    // layouts are left alone then.
    bool pointerEvent = input.PointerPressed() || input.PointerReleased() ||
                        (input.PointerHeld() && (pressed_.Get() || scroll_.Get()));
    if (pointerEvent) ApplyLayouts(scene);

    if (input.PointerPressed()) {
        // Clears a press whose release was never handled, so that no more than one button is held
        // at a time.
        if (UiButton* old = pressed_.Get()) old->held_ = old->pointerInside_ = false;
        pressed_.Reset();
        if (UiScrollView* old = scroll_.Get()) old->EndDrag();
        Hit hit = HitTest(scene, screen, point);
        scroll_ = hit.scroll;
        pressAt_ = point;
        if (hit.any) input.ConsumePointer();
        UiInputField* focused = registry.focused.Get();
        // A press anywhere but on the focused field ends its edit, including a press on nothing.
        // This comes before the new field takes the focus.
        if (focused && focused != hit.field) focused->EndEdit();
        if (hit.field && hit.field->interactable) hit.field->Focus();
        if (hit.button) {
            hit.button->held_ = true;
            hit.button->pointerInside_ = true;
            pressed_ = hit.button;
        }
    } else {
        HandleDrag(input, engine.Time().realDeltaTime);
        if (UiButton* b = pressed_.Get(); b && input.PointerHeld())
            b->pointerInside_ = b->Object().GetComponent<UiRect>()->ContainsScreenPoint(point);
    }

    // Tested separately from the press, so a press and a release that arrive in the same frame
    // still make a click.
    if (input.PointerReleased()) {
        if (UiScrollView* view = scroll_.Get()) {
            if (view->IsDragging()) HandleDrag(input, engine.Time().realDeltaTime);
            view->EndDrag();
        }
        scroll_.Reset();
        if (UiButton* b = pressed_.Get()) {
            // The press is cleared before Click runs, so a handler that changes the scene finds no
            // button held. Releasing elsewhere clears it without a click.
            bool held = b->held_;
            b->held_ = b->pointerInside_ = false;
            pressed_.Reset();
            // The release must land on the same button, still the topmost thing there.
            if (held && HitTest(scene, screen, point).button == b) b->Click();
        }
    }

    // The handler hears only about changes, so moving the focus straight from one field to another
    // does not call it.
    bool wantText = registry.focused.Get() != nullptr;
    if (wantText != textInputActive_) {
        textInputActive_ = wantText;
        if (textInputHandler_) textInputHandler_(wantText);
    }
}

// --- Drawing -------------------------------------------------------------------------------

void UiSystem::OnRender(Engine& engine) {
    ApplyLayouts(engine.GetScene());
}

// Must run before the canvases are painted, so that the tints are in the images when their
// vertices are made.
void UiSystem::RefreshButtonLooks(Scene& scene, int64_t frame) {
    for (UiButton* b : scene.Extension<UiRegistry>().buttons)
        if (UiImage* image = b->TargetImage()) image->ApplyTint(b->CurrentTint(), frame);
}

void UiSystem::PaintGraphics(SceneObject& o, const UiLayout& layout, UiPaintContext& ctx) {
    // Components paint in their order on the object, later ones over earlier ones. Only the
    // component's own Enabled is checked: whether the object is active is left to the callers,
    // because PrepareNode paints panels that are hidden.
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* g = dynamic_cast<UiGraphic*>(&o.ComponentAt(i)); g && g->Enabled())
            g->Paint(layout, ctx);
}

void UiSystem::PaintNode(SceneObject& o, const UiLayout& parent, bool root, WalkState state,
                         UiPaintContext& ctx) {
    // These skip rules match HitNode's and have to change together with them, or elements could be
    // pressed that are not seen.
    if (!o.ActiveInHierarchy()) return;
    if (!root && o.GetComponent<Canvas>()) return;
    UiLayout layout = root ? parent : LayoutObject(o, parent);
    if (layout.alpha <= kInvisibleAlpha) return;
    PaintGraphics(o, layout, ctx);
    const UiRect* rect = o.GetComponent<UiRect>();
    if (rect && rect->clipChildren) {
        Rect box = layout.ScreenBounds();
        state.clip = state.clipped ? Intersect(state.clip, box) : box;
        state.clipped = true;
        // Rows scrolled wholly out of view cost nothing further down.
        if (state.clip.IsEmpty()) return;
    }
    for (SceneObject* child : o.Children()) {
        // Set again for each child, because the previous child's walk ends by removing the clip.
        // Without this, only the first row of a clipped list would be cut.
        ctx.mesh.SetClip(state.clipped ? &state.clip : nullptr);
        PaintNode(*child, layout, false, state, ctx);
    }
    ctx.mesh.SetClip(nullptr);
}

bool UiSystem::PrepareNode(SceneObject& o, const UiLayout& layout, UiPaintContext& ctx,
                           size_t& index, std::chrono::steady_clock::time_point deadline,
                           bool& painted) {
    if (layout.alpha <= kInvisibleAlpha) return true;
    // `index` numbers the visible elements in walk order, and preparedNodes_ is how many are
    // already painted. After a frame that painted 40, elements 0 to 39 are only walked for their
    // layout and painting resumes at 40. An element stopped by the deadline is not counted, so it
    // comes first next time.
    if (index++ >= preparedNodes_) {
        // The first element of a frame is painted whatever the time, so even a tiny budget makes
        // progress.
        if (painted && std::chrono::steady_clock::now() >= deadline) return false;
        painted = true;
        PaintGraphics(o, layout, ctx);
        preparedNodes_ = index;
    }
    // Asks ActiveSelf, not ActiveInHierarchy: under a hidden root the latter would rule out every
    // child.
    for (SceneObject* child : o.Children())
        if (child->ActiveSelf() && !child->GetComponent<Canvas>() &&
            !PrepareNode(*child, LayoutObject(*child, layout), ctx, index, deadline, painted))
            return false;
    return true;
}

void UiSystem::PrepareQueued(Scene& scene, Vec2 screen, UiPaintContext& ctx) {
    auto& queue = scene.Extension<UiRegistry>().toPrepare;
    if (queue.empty()) return;
    if (!ctx.text) {
        queue.clear();
        return;
    }
    // One deadline covers all the panels handled in this frame, not each of them.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double, std::milli>(prepareBudgetMs));
    GlyphAtlas& atlas = text_.Atlas();
    bool painted = false;
    while (!queue.empty()) {
        SceneObject* root = queue.front().Get();
        if (root != preparing_.Get()) {
            // A new panel (or the first of a new scene): its walk starts from the beginning.
            preparing_ = root;
            preparedNodes_ = 0;
            prepareTries_ = 0;
            prepareSince_ = -1;
        }
        // A panel that is gone, has no canvas or has no layout leaves `done` true and is dropped
        // from the queue.
        const Canvas* canvas = root ? EnclosingCanvas(*root) : nullptr;
        std::optional<UiLayout> layout = root ? ComputeUiLayout(*root, screen) : std::nullopt;
        bool done = true;
        if (canvas && layout) {
            // Remembers when this panel's work began, so the second compaction can spare its
            // glyphs: begun at frame 500 and overflowing at 503, it passes 499.
            if (prepareSince_ < 0) prepareSince_ = ctx.frame;
            layout->alpha = 1;  // as it will be shown, whatever hides it now
            UiPaintContext prepare{prepareMesh_,
                                   ctx.text,
                                   ctx.realTime,
                                   ctx.frame,
                                   canvas->RootLayout(screen).toScreen.UniformScale(),
                                   ctx.copies,
                                   true};
            prepareMesh_.Clear();
            size_t index = 0;
            done = PrepareNode(*root, *layout, prepare, index, deadline, painted);
            // toUpload_ outlives this call and may hold pictures of earlier panels, hence the
            // search before adding.
            for (const UiBatch& batch : prepareMesh_.Batches())
                if (DrawsTexture(batch.fill) && batch.texture &&
                    std::find(toUpload_.begin(), toUpload_.end(), batch.texture) == toUpload_.end())
                    toUpload_.push_back(batch.texture);
            if (text_.TakeOverflow()) {
                // Room is made as a frame's paint makes it, short of what is on screen and of
                // what this panel has prepared so far: first the glyphs unused for a few
                // seconds go, then all but those; past that the panel is left to its first
                // frame, which may grow the atlas.
                if (prepareTries_ == 0)
                    atlas.Compact(ctx.frame - kKeepGlyphFrames);
                else if (prepareTries_ == 1)
                    atlas.Compact(std::min(prepareSince_, ctx.frame) - 1);
                // The first two overflows make the count 1 and 2 and keep the panel queued; the
                // third makes it 3 and gives up.
                done = ++prepareTries_ > 2;
                preparedNodes_ = 0;  // glyphs may have been left out: the walk starts again
            }
        }
        // The unfinished panel stays at the front, so later ones wait for it.
        if (!done) break;
        queue.erase(queue.begin());
        preparing_.Reset();
    }
    prepareMesh_.Clear();
}

void UiSystem::BuildMesh(Engine& engine, Vec2 screen) {
    Scene& scene = engine.GetScene();
    const int64_t frame = engine.Time().frameCount;
    UiPaintContext ctx{mesh_};
    ctx.text = text_.HasFont() ? &text_ : nullptr;
    ctx.realTime = engine.Time().realTime;
    ctx.frame = frame;
    ctx.copies = &copies_;
    RefreshButtonLooks(scene, frame);
    ApplyLayouts(scene);
    const auto& labels = scene.Extension<UiRegistry>().labels;
    Camera* camera = labels.empty() ? nullptr : Camera::Main(scene);

    // A frame whose glyphs overflow the atlas is built again once the glyphs not drawn for a
    // few seconds are let go (the others keep their pixels), then once all but this frame's
    // are, then on bigger atlases; past the largest size the glyphs that do not fit are left
    // out.
    text_.Atlas().SetFrame(frame);
    // Comes before the frame's own paint, which then asks again for any glyph that a compaction
    // here let go.
    PrepareQueued(scene, screen, ctx);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt starts from nothing, since a paint that overflowed has left glyphs out.
        // Labels go in before the canvases and so lie beneath them.
        mesh_.Clear();
        if (camera && ctx.text)
            for (Text3D* label : labels) label->Paint(*camera, screen, mesh_, text_);
        for (Canvas* canvas : SortedCanvases(scene)) {
            UiLayout root = canvas->RootLayout(screen);
            ctx.canvasScale = root.toScreen.UniformScale();
            PaintNode(canvas->Object(), root, true, {}, ctx);
        }
        if (!text_.TakeOverflow()) return;
        if (attempt == 0)
            text_.Atlas().Compact(frame - kKeepGlyphFrames);
        else if (attempt == 1)
            text_.Atlas().Compact(frame);
        else if (!text_.Atlas().Grow())
            break;
    }
    if (!reportedOverflow_) {
        reportedOverflow_ = true;
        Log("UI text uses more glyphs than the largest glyph atlas holds; some are not drawn");
    }
}

UiGlRenderer* UiSystem::CurrentGl() {
    void* context = SDL_GL_GetCurrentContext();
    if (!context) return nullptr;
    if (gl_ && gl_->Context() != context) {
        // The context this was made on is gone (a new window): its objects went with it.
        gl_->Abandon();
        gl_.reset();
        glFailed_ = false;
    }
    // A failed build is remembered, so it is not retried and logged every frame.
    if (!gl_ && !glFailed_) {
        gl_ = UiGlRenderer::Create();
        glFailed_ = !gl_;
        if (glFailed_) Log("UI is not drawn: its GL program could not be built");
    }
    return gl_.get();
}

void UiSystem::BuildOverlay(Engine& engine, int width, int height, FrameSignature& signature) {
    BuildMesh(engine, {static_cast<float>(width), static_cast<float>(height)});
    meshBuilt_ = true;
    // Every byte of a vertex is a value the shaders read.
    static_assert(sizeof(UiVertex) == 12 * sizeof(float));
    // A vertex is 48 bytes: nine floats and three four-byte colours, which leaves no room for
    // padding whose stray bytes could make equal frames look different.
    signature.AddAll(mesh_.Vertices(), mesh_.Vertices().size());
    signature.Add(mesh_.Batches().size());
    for (const UiBatch& batch : mesh_.Batches()) {
        signature.AddTexture(batch.texture.get());
        signature.Add(batch.first);
        signature.Add(batch.count);
        signature.Add(batch.fill);
        signature.Add(batch.opaque);
    }
    const GlyphAtlas& atlas = text_.Atlas();
    signature.Add(atlas.Size());
    signature.Add(atlas.Generation());
    // Atlas rows still to be uploaded can change the picture while the vertices stay the same.
    if (atlas.HasDirtyRows()) signature.ForceDraw();
    UiGlRenderer* gl = CurrentGl();
    // Without a GL renderer the UI is not drawn, so it must not claim to cover any rows.
    coveredRows_ = gl ? CoveredEdgeRows(mesh_.OpaqueRects(), width, height) : EdgeRows{};
    // DrawOverlay preloads too; doing it here keeps uploads going in a frame for which DrawOverlay
    // is not called.
    if (gl && !toUpload_.empty()) gl->Preload(toUpload_, prepareBudgetMs);
}

void UiSystem::AddDamage(DamageRegion& region) {
    // Reads the mesh as BuildOverlay left it, so it has to come after that call.
    damage_.Find(mesh_, text_.Atlas(), region);
}

void UiSystem::DrawOverlay(Engine& engine, int width, int height) {
    // The flag is used up here, so each built mesh serves one draw and a DrawOverlay without a
    // BuildOverlay before it builds a fresh one.
    if (!std::exchange(meshBuilt_, false))
        BuildMesh(engine, {static_cast<float>(width), static_cast<float>(height)});
    drawCalls_ = 0;
    UiGlRenderer* gl = CurrentGl();
    if (!gl) return;
    if (!toUpload_.empty()) gl->Preload(toUpload_, prepareBudgetMs);
    drawCalls_ = gl->Draw(mesh_, text_.Atlas(), width, height);
    copies_.FrameDrawn();
    if (render_ && render_->Renderer()) render_->Renderer()->CountDrawCalls(drawCalls_);
}

}  // namespace lr
