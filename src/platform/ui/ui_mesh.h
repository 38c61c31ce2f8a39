#pragma once
// The UI's triangles for one frame, built on the CPU and grouped into batches by what their
// pixels are coloured from.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/texture.h"
#include "platform/ui/affine2.h"

namespace lr {

/// One UI vertex. Besides position, texture coordinate and colour it carries the rounded-
/// rectangle mask of its shape: the fragment's offset from the shape's centre, the shape's
/// half size and corner radius, all in screen pixels (radius 0 = no mask). Glyph quads also
/// carry their outline and shadow colours (clear on everything else); `color` is the fill's.
struct UiVertex {
    Vec2 position;  ///< screen pixels, origin top-left
    Vec2 uv;
    uint8_t color[4];  ///< straight-alpha RGBA
    Vec2 shapeOffset;
    Vec2 shapeHalfSize;
    float shapeRadius;
    uint8_t outlineColor[4] = {};
    uint8_t shadowColor[4] = {};
};

/// A glyph's quad in screen pixels (x right, y down) on its glyph atlas entry, and the colours
/// the shader gives the entry's shadow, outline and fill coverage.
struct UiGlyphQuad {
    Vec2 corners[4];  ///< top-left, top-right, bottom-right, bottom-left
    Vec2 uv0, uv1;    ///< at the top-left and bottom-right corners
    Color fill, outline, shadow;
};

/// What a batch's pixels are coloured from; each is drawn with a program of its own, so a
/// plain shape never pays for a texture fetch.
enum class UiFill : uint8_t {
    Flat,      ///< the vertex colour alone (shapes, the caret)
    Rounded,   ///< the vertex colour through the rounded-rectangle mask (rounded shapes' rims)
    Coverage,  ///< the vertex colour, the glyph atlas's fill coverage as alpha (plain text)
    Composed,  ///< the glyph atlas's fill, outline and shadow coverage, each with its colour
    Picture,   ///< a texture's colours times the vertex colour
    /// A texture's colours times the vertex colour through the rounded-rectangle mask (rounded
    /// pictures' rims, and turned rounded pictures whole)
    RoundedPicture,
};

/// True for the fills that draw a batch's texture.
constexpr bool DrawsTexture(UiFill fill) {
    return fill == UiFill::Picture || fill == UiFill::RoundedPicture;
}

/// A run of triangles drawn with one program and one texture.
struct UiBatch {
    TextureRef texture;  ///< the picture drawn (Picture and RoundedPicture batches only)
    size_t first = 0;    ///< first vertex
    size_t count = 0;    ///< vertex count (three per triangle)
    UiFill fill = UiFill::Flat;
    /// Drawn without blending: plain colour at full alpha, so every pixel covers what is
    /// under it (Flat batches only).
    bool opaque = false;
};

/// How a batch's triangles lay a texture of some size over the screen.
struct UiTexelMapping {
    /// The largest distance in texels between neighbouring pixels (above 1 = minified).
    float largestStep = 0;
    /// Every triangle maps texels one to one onto pixels, axis-aligned, texel centres on pixel
    /// centres: filtering cannot change what such a batch samples.
    bool pixelExact = true;
};

/// A point of a polygon in an element's local units, with its texture coordinate.
struct UiPoint {
    Vec2 pos;
    Vec2 uv;
};

/// A small convex polygon (quads clipped by a few half-planes stay within the capacity).
struct UiPolygon {
    static constexpr int kCapacity = 16;
    UiPoint points[kCapacity];
    int count = 0;

    /// An axis-aligned quad from `min` to `max` with texture corners `uvMin` (at min.x, max.y:
    /// the top-left, since local y runs up) to `uvMax`.
    static UiPolygon Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax);
    /// Keeps the part where dot(normal, pos) >= offset (texture coordinates interpolated).
    void Clip(Vec2 normal, float offset);
};

/// How a polygon in local units becomes screen triangles.
struct UiShapeStyle {
    Affine2 toScreen;
    Color color = Color::White();
    /// The rounded-rectangle mask in local units (radius 0 = none).
    Rect shape;
    float cornerRadius = 0;
};

/// Vertices and batches of one frame. Cleared and refilled every frame; storage is reused.
class UiMesh {
  public:
    void Clear();
    /// Triangles added from now on show `texture` (none = plain colour, no texture at all).
    void SetTexture(const TextureRef& texture);
    /// Adds a triangle fan over the polygon (convex, two or fewer points add nothing). An
    /// upright rounded shape or picture is cut into the part where its mask is whole, drawn
    /// without it, and its rim (corners, and edges off whole pixels), drawn through the mask:
    /// the same pixels, with the mask's cost only where a pixel can be in a corner.
    void AddPolygon(const UiPolygon& polygon, const UiShapeStyle& style);
    /// Adds a screen-space quad (x right, y down) with atlas or texture coordinates (unused
    /// when plain).
    void AddScreenQuad(Vec2 p00, Vec2 p10, Vec2 p11, Vec2 p01, Vec2 uv0, Vec2 uv1, Color color);
    /// Adds a glyph quad on the glyph atlas (nothing when all three colours are clear), whatever
    /// SetTexture chose, which stays chosen for the triangles after it. Quads with an outline
    /// or a shadow go into batches of their own.
    void AddGlyphQuad(const UiGlyphQuad& quad);
    /// Cuts everything added from now on to `clip` (screen pixels); nullptr = no cut.
    void SetClip(const Rect* clip);

    const std::vector<UiVertex>& Vertices() const {
        Assemble();
        return vertices_;
    }
    /// The batches in drawing order. A polygon joins the latest batch of its kind (program,
    /// texture, blending, and for textures whether it lies on whole pixels) unless a batch
    /// after that one overlaps it: what overlaps is drawn in the order it was added, what lies
    /// apart may be drawn earlier, so side by side elements share their draws.
    const std::vector<UiBatch>& Batches() const {
        Assemble();
        return batches_;
    }
    size_t TriangleCount() const { return Vertices().size() / 3; }
    /// The upright rectangles among the opaque batches' polygons (screen pixels): what they
    /// cover shows nothing of what lies below, whatever is drawn before or after.
    const std::vector<Rect>& OpaqueRects() const { return opaqueRects_; }
    /// Screen area covered by the triangles added, in square pixels (overlaps count twice).
    double CoveredArea() const;

  private:
    /// A batch being built: its triangles and the box they lie in.
    struct Run {
        UiBatch batch;
        bool wholePixels = false;
        Rect bounds;
        std::vector<UiVertex> vertices;
    };
    /// Fans a convex screen polygon (at most UiPolygon::kCapacity vertices), cut to the clip
    /// first, into the batches of the chosen fill; `opaque` as UiBatch::opaque. A `rim`
    /// polygon is drawn through the rounded mask.
    void AddVertices(UiVertex* vertices, int count, bool opaque = false, bool rim = false);
    /// The run that takes triangles of this kind lying in `box` (see Batches).
    Run& RunFor(const TextureRef& texture, UiFill fill, bool opaque, bool wholePixels,
                const Rect& box);
    /// Lays the runs out as the vertex list and its batches, when they have changed.
    void Assemble() const;
    // Runs are kept from frame to frame for their storage; the first runCount_ are this
    // frame's. The lists read by the renderer are made from them on first read.
    std::vector<Run> runs_;
    size_t runCount_ = 0;
    mutable bool assembled_ = true;
    mutable std::vector<UiVertex> vertices_;
    mutable std::vector<UiBatch> batches_;
    std::vector<Rect> opaqueRects_;
    TextureRef current_;
    UiFill fill_ = UiFill::Flat;
    Rect clip_;
    bool clipped_ = false;
};

/// How many rows of pixels at the top and at the bottom of a `width` x `height` screen are
/// wholly inside `rects` (every pixel centre inside one of them, clear of its edges).
EdgeRows CoveredEdgeRows(const std::vector<Rect>& rects, int width, int height);

/// The texel mapping of `batch` of `mesh` on a texture of `texels` texels (degenerate triangles
/// are left out; an empty batch is pixel-exact with step 0).
UiTexelMapping MeasureTexelMapping(const UiMesh& mesh, const UiBatch& batch, Vec2 texels);

}  // namespace lr
