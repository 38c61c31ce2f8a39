#pragma once
// Draws a frame with GL ES 3: instanced opaque meshes, sky, blob shadows, blended meshes and
// CPU-built dynamic geometry.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/damage_region.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/gl.h"
#include "platform/render/gl_device.h"
#include "platform/render/gl_program.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_view.h"

namespace lr {

class FrameSignature;

/// The scene renderer of one GL context. Make, use and destroy it with the context current,
/// on the frame-loop thread. Every pass sets the GL state it relies on, so overlays may leave
/// any state behind.
class GlRenderer {
  public:
    /// Builds the shaders and buffers on the current context. Without a usable context or when
    /// a shader fails to build, logs one line and returns nullptr.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Starts a frame of `width` x `height` pixels on the current framebuffer: viewport, draw
    /// counter reset, deletion of GL objects whose meshes or textures died.
    void BeginFrame(int width, int height);
    /// Clears colour and depth (a frame without a camera).
    void Clear(Color color);
    /// Draws everything of one camera (clearing first): the sky, opaque batches over it, blob
    /// shadows, blended batches, then the first `dynamicCount` entries of `dynamic`
    /// (batches without vertices are skipped).
    void DrawScene(const RenderView& view, const RenderSettings& settings, const RenderQueue& queue,
                   const std::vector<DynamicBatch>& dynamic, size_t dynamicCount);
    /// Scales the colour of everything DrawScene draws (1 = as lit, 0 = black): a dimmed world
    /// behind a menu panel at no extra fill. Kept until changed.
    void SetSceneBrightness(float brightness) { brightness_ = Clamp01(brightness); }
    /// Rows at the framebuffer's top and bottom edge that something drawn after the scene
    /// will cover wholly: DrawScene clears them but draws nothing else there. Kept until
    /// changed.
    void SetCoveredRows(EdgeRows rows) { coveredRows_ = rows; }
    /// The part of the framebuffer the next frames draw (the pixels outside are kept from the
    /// last frame): BeginFrame scissors to it, Clear and DrawScene touch nothing outside it,
    /// DrawScene leaves out draws whose screen bounds miss it, and PrepareOverlay leaves the
    /// scissor on it for the overlays. Empty = the whole framebuffer. Kept until changed.
    void SetDrawnArea(PixelRect area) { area_ = area; }
    /// Adds to `signature` what decides a frame's pixels before any pass: its size and the
    /// scene brightness (call after SetSceneBrightness, before BeginFrame).
    void AddFrameInputs(FrameSignature& signature, int width, int height) const;
    /// Adds what Clear(color) draws.
    static void AddClearInputs(FrameSignature& signature, Color color);
    /// Adds everything DrawScene with these arguments reads: camera, lights, fog and sky, every
    /// batch's mesh, texture and state, the instance data, shadows and dynamic vertices.
    static void AddSceneInputs(FrameSignature& signature, const RenderView& view,
                               const RenderSettings& settings, const RenderQueue& queue,
                               const std::vector<DynamicBatch>& dynamic, size_t dynamicCount);
    /// Leaves the state overlays expect: full viewport, the scissor on the drawn area (off when
    /// it is whole), no depth test or culling, straight alpha blending, texture unit 0 active,
    /// no program or vertex array bound.
    void PrepareOverlay();
    /// Ends a frame: the scissor is off again for whatever GL work follows it.
    void EndFrame();

    /// Draw calls issued since BeginFrame (scene passes plus what overlays reported).
    int DrawCallsLastFrame() const { return drawCalls_; }
    /// Lets other GL code (the UI overlay) count its draw calls in this frame's figure.
    void CountDrawCalls(int n) { drawCalls_ += n; }
    /// True until every draw state of the warm-up has been met (see gl_renderer_warm_up.cpp).
    bool WarmingUp() const;
    /// The mesh and texture uploader; others may use it for their own textures.
    GlDevice& Device() { return *device_; }

  private:
    GlRenderer() = default;
    bool Init();
    void BuildSkyGrid();
    void DrawSky(const RenderView& view, const RenderSettings& settings);
    struct MeshProgram {
        GlProgram program;
        GLint unlit = -1, uvScale = -1, fog = -1, additive = -1;
        bool tried = false;  ///< built, or failed to build (not tried again)
    };
    bool BuildMeshProgram(MeshProgram& p, bool blended, bool textured, bool pixelFog);
    /// Builds the mesh programs that `batches` need and that are not built yet.
    void BuildNeededMeshPrograms(const std::vector<DrawBatch>& batches,
                                 const std::vector<InstanceData>& instances,
                                 const RenderSettings& settings, bool blended);
    bool FogPerPixel(const DrawBatch& b, const Mesh::GpuState& gpu,
                     const std::vector<InstanceData>& instances,
                     const RenderSettings& settings) const;
    void SetSceneUniforms(const GlProgram& program, const RenderView& view,
                          const RenderSettings& settings, bool lit);
    void DrawMeshBatches(const std::vector<DrawBatch>& batches,
                         const std::vector<InstanceData>& instances, const RenderSettings& settings,
                         bool blended, const Mat4& viewProjection);
    void DrawShadows(const RenderQueue& queue, const Mat4& viewProjection);
    /// True when only part of the framebuffer is drawn.
    bool PartialArea() const { return !area_.Empty(); }
    /// Sets the scissor to the drawn area (off when whole).
    void ScissorToArea() const;
    /// True when `bounds` reach into the drawn area (always when it is whole).
    bool ReachesArea(const ScreenBounds& bounds) const;
    void DrawVertices(const std::vector<DynamicVertex>& vertices, size_t count);
    /// Meets, in the frames after the first, the draw states the scene first uses later
    /// (gl_renderer_warm_up.cpp).
    void WarmUpStates(const RenderView& view);
    void DrawHiddenMesh(bool blended, bool pixelFog, int rebinds);
    /// Points the instance attributes of the bound vertex array at the instances from byte
    /// `base` of the bound array buffer.
    static void PointInstanceAttributes(size_t base);
    /// Uploads the warm-up's triangle at set-up, so no later frame counts an upload for it.
    void PrepareWarmUpMesh();
    void SetFog(GLint location, const RenderSettings& settings, bool enabled);
    void SetBlend(BlendMode mode);

    std::unique_ptr<GlDevice> device_;
    MeshProgram meshPrograms_[2][2][2];  // [blended][textured][fog per pixel]
    GlProgram sky_, dynamic_;
    Mesh warmUpMesh_;
    GLuint warmUpInstances_ = 0;
    size_t warmUpStep_ = 0;
    GLuint instanceBuffer_ = 0, dynamicBuffer_ = 0, dynamicArray_ = 0, skyArray_ = 0;
    GLuint skyBuffers_[2] = {};
    GLsizei skyIndexCount_ = 0;
    std::vector<DynamicVertex> shadowVertices_;
    struct {
        GLint fog, additive;
    } dynamicUniforms_{};
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
    float brightness_ = 1.0f;
    EdgeRows coveredRows_;
    PixelRect area_;
    // The software rasteriser starts its threads on a batch only when the commands are
    // flushed: one flush after the opaque meshes lets them work while the rest of the frame
    // is queued. Every flush starts another of the driver's binned scenes, and those stay
    // allocated: with a flush after each batch its heap peaked 25 MB higher, and frames were no
    // faster. A phone GPU pays for every mid-frame flush, so only llvmpipe gets it.
    bool flushAfterOpaque_ = false;
    bool reportedError_ = false;
    // Scenes drawn so far, for the draw-state warm-up of the first frames.
    int scenesDrawn_ = 0;
    int clears_ = 0;  // for the warm-up of a clear in part of the framebuffer
};

}  // namespace lr
