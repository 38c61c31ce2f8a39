#pragma once
// The UI's frame work: presses and typing in the input phase, drawing over the 3D frame.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/render/overlay_drawer.h"
#include "platform/ui/picture_copies.h"
#include "platform/ui/text_painter.h"
#include "platform/ui/ui_damage.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_registry.h"

namespace lr {

class Canvas;
class RenderSystem;
class SceneObject;
class UiButton;
class UiGlRenderer;
class UiInputField;
class UiScrollView;

/// Runs the canvases of the engine's scene.
/// - Input phase (OnInput): a press goes to the topmost button, input field or input blocker
///   under the pointer, over every live canvas in draw order (modal canvases and blockers hide
///   what is below; elements with zero alpha take nothing). A press that lands on UI is
///   consumed for steering. A release over the pressed button clicks it. The focused input
///   field takes this frame's typed text and editing keys. A press in a scroll view that moves
///   far enough becomes a drag of its list (and lets go of the button it started on).
/// - Render phase (DrawOverlay, called by the RenderSystem): world labels, then the canvases
///   in sort order, as batched triangles (one draw per texture run: glyphs and plain shapes
///   share one atlas).
/// - Panels asked for with PrepareToShow are worked on at the start of each frame's build, for
///   prepareBudgetMs: their glyphs rasterised, their pictures uploaded before the UI is drawn.
/// Layout, hit-testing and clicks need no GL: headless runs add the system for input only.
/// Add it to the engine (AddSystem) and, for drawing, to a RenderSystem (UseRenderSystem).
class UiSystem final : public FrameSystem, public OverlayDrawer {
  public:
    /// Fonts are searched in `fontDirectories` (see FontLibrary).
    explicit UiSystem(std::vector<std::string> fontDirectories = FontLibrary::DefaultDirectories());
    /// Removes itself from the RenderSystem it uses, which must still be alive (destroy this
    /// first or call DetachRenderSystem); when it drew, its GL context should still be current.
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void OnInput(Engine& engine) override;
    /// Render phase: places list rows (vertical layouts), also in headless runs, so screen
    /// positions read between frames (script taps) match what is drawn.
    void OnRender(Engine& engine) override;
    /// Builds the frame's UI triangles (BuildMesh) and adds what decides their pixels to
    /// `signature`: vertices, batches, each picture's identity and version, the glyph atlas's
    /// size and generation (rows not yet on the GPU force a draw). Uploads the pictures of
    /// panels being prepared, drawn or not.
    void BuildOverlay(Engine& engine, int width, int height, FrameSignature& signature) override;
    /// Draws the triangles BuildOverlay built this frame (built here when it was not called).
    void DrawOverlay(Engine& engine, int width, int height) override;
    /// The rows at the screen's edges that the opaque rectangles BuildOverlay built cover
    /// wholly (a banner across the bottom); none when the UI cannot be drawn.
    EdgeRows CoveredRows() const override { return coveredRows_; }
    /// Where the triangles BuildOverlay built differ from those of the last drawn frame.
    void AddDamage(DamageRegion& region) override;

    /// Draws over `render`'s frames (adds this system as its overlay; borrowed) and counts the
    /// UI's draw calls in its figures.
    void UseRenderSystem(RenderSystem& render);
    /// Stops drawing over the RenderSystem in use (call it before that system dies when this
    /// one outlives it).
    void DetachRenderSystem();
    /// Called with true when an input field takes the focus and with false when none has it
    /// (show or hide the on-screen keyboard, Window::SetTextInputActive).
    void SetTextInputHandler(std::function<void(bool active)> handler) {
        textInputHandler_ = std::move(handler);
    }

    /// Builds this frame's UI triangles for the engine's scene on a `screenSize` screen,
    /// without GL (DrawOverlay uses it; tests may call it headless).
    void BuildMesh(Engine& engine, Vec2 screenSize);
    /// The triangles built last.
    const UiMesh& Mesh() const { return mesh_; }
    /// Draw calls the UI issued in the last drawn frame.
    int DrawCallsLastFrame() const { return drawCalls_; }
    /// The fonts and glyph atlas.
    TextPainter& Text() { return text_; }
    /// The copies of pictures at the size they are drawn.
    const PictureCopies& Copies() const { return copies_; }
    /// Panels asked for with PrepareToShow and not yet wholly prepared.
    static size_t PanelsToPrepare(Engine& engine);
    /// Time one frame spends preparing panels, in milliseconds: elements are prepared until it
    /// has passed, at least one a frame; the pictures met are uploaded in as much time again.
    double prepareBudgetMs = 1.0;

  private:
    struct Hit {
        UiButton* button = nullptr;
        UiInputField* field = nullptr;
        UiScrollView* scroll = nullptr;  ///< the innermost scroll view around what was hit
        bool any = false;
    };
    /// Where a walk down the hierarchy stands: the clip and scroll view around the node.
    struct WalkState {
        Rect clip;
        bool clipped = false;
        UiScrollView* scroll = nullptr;
    };
    Hit HitTest(Scene& scene, Vec2 screen, Vec2 point);
    void HitNode(const SceneObject& o, const UiLayout& parent, bool root, Vec2 point,
                 WalkState state, Hit& hit);
    /// Paints the enabled graphics of `o` itself (not its children) at `layout`.
    static void PaintGraphics(SceneObject& o, const UiLayout& layout, UiPaintContext& ctx);
    void PaintNode(SceneObject& o, const UiLayout& parent, bool root, WalkState state,
                   UiPaintContext& ctx);
    /// Works on the panels to prepare (before the frame's paint, which may then use the atlas
    /// as the preparation left it).
    void PrepareQueued(Scene& scene, Vec2 screen, UiPaintContext& ctx);
    /// Paints `o` and its shown children into the preparation mesh, the nodes of the walk from
    /// preparedNodes_ on (`index` counts them), until `deadline` once one was painted; false
    /// when stopped there.
    bool PrepareNode(SceneObject& o, const UiLayout& layout, UiPaintContext& ctx, size_t& index,
                     std::chrono::steady_clock::time_point deadline, bool& painted);
    void ApplyLayouts(Scene& scene);
    void HandleDrag(Input& input, float dt);
    const std::vector<Canvas*>& SortedCanvases(Scene& scene);
    void RefreshButtonLooks(Scene& scene, int64_t frame);

    TextPainter text_;
    PictureCopies copies_;
    UiMesh mesh_;
    UiDamage damage_;  // the last drawn frame's triangles
    /// The GL renderer on the current context (made, or made again for a new context); nullptr
    /// without a context or when its programs did not build.
    UiGlRenderer* CurrentGl();
    std::unique_ptr<UiGlRenderer> gl_;
    EdgeRows coveredRows_;    // by BuildOverlay
    bool meshBuilt_ = false;  // by BuildOverlay, for this frame's DrawOverlay
    bool glFailed_ = false;
    RenderSystem* render_ = nullptr;
    Handle<UiButton> pressed_;
    Handle<UiScrollView> scroll_;
    Vec2 pressAt_, lastPointer_;
    std::function<void(bool)> textInputHandler_;
    bool textInputActive_ = false;
    int drawCalls_ = 0;
    bool reportedOverflow_ = false;
    std::vector<Canvas*> sorted_;
    // The panel being prepared: its nodes already painted, the tries after atlas overflows, the
    // frame it began in; and the pictures met, to upload.
    Handle<SceneObject> preparing_;
    UiMesh prepareMesh_;
    size_t preparedNodes_ = 0;
    int prepareTries_ = 0;
    int64_t prepareSince_ = -1;
    std::vector<TextureRef> toUpload_;
};

}  // namespace lr
