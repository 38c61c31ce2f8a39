#pragma once
// Finds the part of the 3D scene that stands still behind a menu, so it can be drawn once into
// a backdrop and reused while only what moves is drawn each frame. Pure CPU work (no GL).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace lr {

class Renderer;

/// A rectangle of framebuffer pixels: x right, y up from the bottom row, max exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Where what is drawn over a backdrop can meet the still scene in depth: the screen
/// rectangles of world boxes and points, a pixel larger all round, merged where they overlap.
class ScreenRects {
  public:
    ScreenRects(const Mat4& viewProjection, int width, int height)
        : viewProjection_(viewProjection), width_(width), height_(height) {}
    /// Adds the rectangle covering the part of `box` in front of the eye.
    void AddBox(const Bounds& box);
    /// Adds the rectangle covering the part in front of the eye of the triangles made of every
    /// three of `count` points spaced `stride` bytes apart.
    void AddTriangles(const Vec3* first, size_t count, size_t stride);
    /// The rectangles, overlapping ones merged; more than `maxCount` become their bounding one.
    const std::vector<PixelRect>& Merged(size_t maxCount);

  private:
    /// Clip-space w of the plane just in front of the eye that triangles are cut at.
    static constexpr float kNearW = 1e-3f;
    void Add(float minX, float minY, float maxX, float maxY);
    /// Adds the rectangle around the parts in front of the eye of `count` segments between
    /// `points` (pairs of indices).
    void AddSegments(const Vec3* points, const int (*segments)[2], size_t count);
    Mat4 viewProjection_;
    int width_, height_;
    std::vector<PixelRect> rects_;
};

/// What the scene is drawn with this frame, besides its renderers: a change in any of it makes
/// a drawn backdrop stale.
struct StillView {
    Mat4 viewProjection;
    Vec3 position;
    int width = 0, height = 0;
    float brightness = 1;
    /// The scene's light, sky and fog, packed (see RenderSystem).
    float settings[24] = {};
};

/// Follows the scene frame by frame. While the camera's view and the scene's settings stay as
/// they were, opaque renderers that have kept their pose, mesh and material for
/// `kSettleFrames` frames go into the backdrop; the rest (blended ones among them) are drawn
/// live over it, new renderers too. A backdrop renderer that changes or goes away makes the
/// backdrop stale: it is drawn again without that one, which is live from then on. A change of
/// view drops the backdrop until the view and the scene have settled again.
class StillScene {
  public:
    enum class Use : uint8_t {
        None,    ///< draw the whole scene as usual
        Redraw,  ///< draw Still() into the backdrop, show it, then draw Live() over it
        Reuse,   ///< show the backdrop as drawn before, then draw Live() over it
    };
    /// Frames a renderer (and the view) must stay unchanged before it joins the backdrop.
    static constexpr int kSettleFrames = 10;
    /// Fewer still renderers than this are not worth a backdrop.
    static constexpr size_t kMinStill = 4;

    /// Looks at this frame's live renderers and view; returns how to draw the frame.
    Use Update(const std::vector<Renderer*>& renderers, const StillView& view);
    /// Drops the backdrop (it was lost or could not be drawn); the scene must settle again.
    void Reset();

    /// The renderers of the backdrop (valid after Update returned Redraw or Reuse).
    const std::vector<Renderer*>& Still() const { return still_; }
    /// The renderers drawn over the backdrop each frame (valid after Redraw or Reuse).
    const std::vector<Renderer*>& Live() const { return live_; }

  private:
    /// A renderer's look as drawn: pose, mesh and material state.
    struct Look {
        float model[16];
        const void* mesh;
        const void* farMesh;
        uint64_t meshVersion;
        const void* material;
        const void* texture;
        uint64_t textureVersion;
        float color[4], emission[4], uvScale[2], farDistance;
        uint32_t flags;
    };
    struct Entry {
        Look look;
        uint64_t seen = 0;  ///< the frame it was last in the list
        int quiet = 0;      ///< frames in a row it kept its look
        bool still = false;
    };
    static bool MakeLook(const Renderer& r, Look& out);
    static bool SameView(const StillView& a, const StillView& b);

    std::unordered_map<const Renderer*, Entry> entries_;
    std::vector<Renderer*> still_, live_;
    StillView lastView_;
    uint64_t frame_ = 0;
    int viewQuiet_ = 0;
    size_t stillCount_ = 0;
    bool haveView_ = false;
    bool backdrop_ = false;
};

}  // namespace lr
