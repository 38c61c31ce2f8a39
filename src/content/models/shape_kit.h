#pragma once
// Shapes the engine's mesh builder has no primitive for, added into a builder as flat-shaded
// facets: frustums and cones (tree tiers, trunks, posts, noses) and low-poly balls (canopies,
// bushes, rocks, snowmen, dunes). Everything is deterministic for a given seed.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_builder.h"

namespace lr::shapes {

/// A small deterministic generator for scattering props (independent of the game's shared
/// random generator, so models look the same on every run).
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) { Next(); }
    /// Uniform in [0, 1).
    float Next();
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    /// Uniform integer in [lo, hi).
    int Index(int lo, int hi);

  private:
    uint32_t state_;
};

/// A frustum standing on `base` along +Y, `segments` sides; a cone when `topRadius` is 0.
void Frustum(MeshBuilder& builder, Vec3 base, float bottomRadius, float topRadius, float height,
             int segments, Color color);

/// A low-poly ball of `radii` around `center` (an icosahedron, subdivided `subdivisions`
/// times, 0 or 1). `jitter` (fraction of the radius) pushes the corners in and out from
/// `seed`, for rocks and leafy canopies. `flattenBelow` cuts the ball flat at that fraction
/// of its height below the centre (-1 keeps it whole); dunes and snow drifts sit on it.
void Blob(MeshBuilder& builder, Vec3 center, Vec3 radii, Color color, uint32_t seed = 0,
          float jitter = 0.0f, int subdivisions = 0, float flattenBelow = -1.0f);

/// A flat grid facing +Y of `size` (x by z) around `center`, `columns` x `rows` cells sharing
/// their corners (`rows` rounded up to even). Each corner is `color` shaded by a factor between
/// `darkest` and 1 from blotches two cells wide plus grain of `seed`; the shading repeats along z
/// (the last row matches the first), so copies laid end to end join without a seam. Big surfaces
/// get their texture this way: shading and fog are then worked out per corner, not per pixel.
void ShadedGrid(MeshBuilder& builder, Vec2 size, Vec3 center, int columns, int rows, Color color,
                float darkest, uint32_t seed);

/// One band of a ShadedBands surface: from x0 to x1, in `color`.
struct Band {
    float x0, x1;
    Color color;
};

/// Flat bands facing +Y side by side along x at height `y`, z from `z0` to `z1` in `rows` rows
/// (rounded up to even), one column each. Every band has corners of its own, so its colour
/// stops sharply at its edges (tyre tracks in the asphalt with no strip laid over it); bands
/// that meet must share the x where they meet, so their edges match exactly. Corners are
/// shaded as ShadedGrid shades them, by where they lie, so the blotches run on across bands,
/// and repeat along z.
void ShadedBands(MeshBuilder& builder, const std::vector<Band>& bands, float y, float z0, float z1,
                 int rows, float darkest, uint32_t seed);

/// A box as MeshBuilder::Box with its long faces cut along z into pieces no longer than
/// `maxLength`, so no triangle of a long rail or kerb spans much of the fog's range. Closed at
/// its two ends only.
void LongBox(MeshBuilder& builder, Vec3 size, Vec3 center, Color color, float maxLength);

/// `color` scaled in brightness by `factor` (alpha kept), for shading variations.
Color Shade(Color color, float factor);

}  // namespace lr::shapes
