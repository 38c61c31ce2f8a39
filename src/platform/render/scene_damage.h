#pragma once
// Where a frame's 3D scene differs on screen from the last drawn one's, found by comparing
// what GlRenderer::DrawScene reads; and the screen bounds of what it draws, for leaving out
// draws that miss the part of the screen being drawn.

#include <cstdint>
#include <vector>

#include "platform/render/damage_region.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_view.h"

namespace lr {

/// The screen bounds of one instance of a mesh whose own bounds are `local` (those bounds by
/// the instance's matrix).
ScreenBounds InstanceScreenBounds(const Mat4& viewProjection, const Bounds& local,
                                  const InstanceData& instance);
/// The screen bounds of the triangles `vertices` lists (three vertices each).
ScreenBounds TriangleScreenBounds(const Mat4& viewProjection,
                                  const std::vector<DynamicVertex>& vertices);
/// Adds where the triangles `now` (three vertices each) differ on screen from `last`: the
/// bounds of the triangles that changed, appeared or went, whether old or new.
void AddTriangleChanges(const Mat4& viewProjection, const std::vector<DynamicVertex>& last,
                        const std::vector<DynamicVertex>& now, DamageRegion& region);
/// The screen bounds of the square a blob shadow is drawn on.
void AddShadowScreenBounds(const Mat4& viewProjection, const BlobShadow& shadow,
                           ScreenBounds& bounds);

/// The 3D inputs of the last frame that was drawn, kept to compare the next one with.
/// Anything global (screen size, brightness, camera, lights, fog, sky) makes the whole screen
/// change; otherwise each instance, shadow or dynamic triangle that differs adds its old and
/// its new screen bounds, and a batch that came, went or moved in the drawing order adds all
/// of its own.
class SceneDamage {
  public:
    /// Adds to `region` where this frame's scene differs from the last one given, and keeps
    /// this one. `view` is null for a frame without a camera (a plain black clear). Call it
    /// for every frame whose scene may be drawn: a frame left undrawn has the same scene.
    void Find(const RenderView* view, const RenderSettings& settings, const RenderQueue& queue,
              const std::vector<DynamicBatch>& dynamic, size_t dynamicCount, float brightness,
              int width, int height, DamageRegion& region);
    /// Forgets the last frame: the next one changes the whole screen.
    void Forget() { known_ = false; }

  private:
    // Everything that changes every pixel of the scene, compared as bytes.
    struct Global {
        int width, height;
        float brightness;
        int hasCamera;
        Mat4 viewProjection;
        Vec3 position, forward;
        Vec3 lightDirection;
        Color lightColor, ambientColor, skyTopColor, skyHorizonColor, fogColor;
        float fogStart, fogEnd;
        int fog;
    };
    // What a batch draws besides its instances.
    struct BatchKey {
        const Mesh* mesh;
        uint64_t meshVersion;
        const Texture* texture;
        uint64_t textureVersion;
        Vec2 uvScale;
        uint8_t hasPixels, filter, wrap, mipmaps, blend, unlit, fog, mirrored;
        bool operator==(const BatchKey&) const = default;
    };
    // Where a batch's instances lie in the queue's instance list (none for a batch that
    // draws nothing), and its mesh's own bounds.
    struct BatchSpan {
        uint32_t first, count;
        Bounds local;
    };
    struct Dynamic {
        BlendMode blend;
        bool depthTest;
        std::vector<DynamicVertex> vertices;
    };
    static constexpr size_t kNoMatch = SIZE_MAX;
    static void KeyBatches(const std::vector<DrawBatch>& batches, std::vector<BatchKey>& out,
                           std::vector<BatchSpan>& spans);
    static void AddSpan(const Mat4& vp, const BatchSpan& span,
                        const std::vector<InstanceData>& instances, DamageRegion& region);
    void AddInstanceChanges(const Mat4& vp, const RenderQueue& queue, DamageRegion& region);
    void AddBatchChanges(const Mat4& vp, const DrawBatch& batch, const BatchSpan& now,
                         const BatchSpan& last, const std::vector<InstanceData>& instances,
                         DamageRegion& region) const;
    void AddShadowChanges(const Mat4& vp, const std::vector<BlobShadow>& shadows,
                          DamageRegion& region) const;

    bool known_ = false;
    Global global_{};
    std::vector<BatchKey> batches_, batchesNow_;
    std::vector<BatchSpan> spans_, spansNow_;
    // Scratch for matching this frame's batches with the last one's.
    std::vector<size_t> matchOf_;
    std::vector<bool> matched_, moved_;
    std::vector<InstanceData> instances_;
    std::vector<BlobShadow> shadows_;
    std::vector<Dynamic> dynamic_;
};

}  // namespace lr
