#pragma once
// What the renderer draws this frame: visible renderers grouped into instanced batches.
// Pure CPU work (no GL), so grouping and culling are testable headless.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace lr {

class Renderer;

/// Per-instance data streamed to the GPU: model matrix (column-major), colour, emission.
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};

/// Instances sharing a mesh and the material state the shader cannot vary per instance
/// (texture, tiling, blend, lit/unlit, fog); colour and emission vary per instance.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  ///< none = white
    Vec2 uvScale{1, 1};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool fog = true;
    /// Instances whose matrix mirrors (negative scale on an odd number of axes): their
    /// triangles appear wound the other way round on screen.
    bool mirrored = false;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    /// Opaque: view depth of the nearest point of the nearest instance's bounds (0 when the
    /// camera is within its depth range). Blended: view depth of the farthest instance's centre.
    float depth = 0;
    /// Horizontal area (x by z extents) of that instance's bounds, to order ties.
    float footprint = 0;
};

/// The largest squared length of a model matrix column over a batch's instances: how far the
/// batch's meshes are stretched at most (the renderer picks its fog program from it).
float LargestScaleSquared(const DrawBatch& batch, const std::vector<InstanceData>& instances);

/// A soft dark spot under a shadow-casting renderer, on the bottom of its world bounds.
struct BlobShadow {
    Vec3 center;
    Vec2 halfSize;  ///< along world x and z
};

/// Rebuilt every frame from the live renderers. The vectors are reused between frames.
class RenderQueue {
  public:
    /// Culls `renderers` against `frustum` and groups the visible ones. `cameraPosition` and
    /// `cameraForward` give the view depth used for ordering. Renderers without a mesh are
    /// skipped; a renderer without a material draws with a plain white one.
    void Build(const std::vector<Renderer*>& renderers, const Frustum& frustum, Vec3 cameraPosition,
               Vec3 cameraForward);

    /// Opaque batches, nearest first (see DrawBatch::depth).
    const std::vector<DrawBatch>& Opaque() const { return opaque_; }
    /// Blended batches, farthest first.
    const std::vector<DrawBatch>& Blended() const { return blended_; }
    /// Instance data of every batch, indexed by DrawBatch::firstInstance.
    const std::vector<InstanceData>& Instances() const { return instances_; }
    const std::vector<BlobShadow>& Shadows() const { return shadows_; }
    /// Renderers left out by frustum culling this frame.
    int CulledCount() const { return culled_; }

    /// A far mesh that saves fewer triangles than this goes back to the near mesh wherever
    /// another instance is drawn near in the same batch: it would be a draw of its own, and
    /// on the software rasteriser a draw costs about what this many triangles do.
    static constexpr size_t kTrianglesWorthADraw = 300;

  private:
    struct Item {
        const Renderer* renderer;
        const Mesh* mesh;
        const Mesh* nearMesh;  ///< the holder's mesh, where `mesh` is its far one
        const Material* material;
        float depth;
        float footprint;
        bool mirrored;
    };
    void KeepSmallFarSavingsInTheirNearBatch();
    std::vector<Item> items_;
    std::vector<DrawBatch> opaque_, blended_;
    std::vector<InstanceData> instances_;
    std::vector<BlobShadow> shadows_;
    Material fallback_;
    int culled_ = 0;
};

}  // namespace lr
