#pragma once
// The part of the screen a frame changes against the last drawn one: a rectangle in
// framebuffer pixels grown by every change found, or the whole screen.

#include <cstdint>

#include "platform/core/math.h"

namespace lr {

/// A rectangle of whole pixels in framebuffer coordinates (origin at the bottom-left, as
/// glScissor takes them), from x0, y0 up to but not including x1, y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

/// Where shapes fall on screen, in normalised device coordinates, gathered shape by shape.
/// A shape is clipped at the camera's near plane first, as the rasteriser clips it, so a
/// strip or a box reaching behind the camera still has a place on screen; a shape wholly
/// behind it adds nothing. A lone point at or behind the camera's plane cannot be placed:
/// such bounds are Unbounded() and stand for the whole screen.
class ScreenBounds {
  public:
    /// Adds a world point seen through `viewProjection`.
    void AddPoint(const Mat4& viewProjection, Vec3 p);
    /// Adds the part of the triangle `a`, `b`, `c` (world space) in front of the near plane.
    void AddTriangle(const Mat4& viewProjection, Vec3 a, Vec3 b, Vec3 c);
    /// Adds the part of `box` (world space) in front of the near plane.
    void AddBox(const Mat4& viewProjection, const Bounds& box);
    bool Unbounded() const { return unbounded_; }
    bool Empty() const { return !unbounded_ && !(lo_.x <= hi_.x); }
    /// The pixels of a `width` x `height` framebuffer the points span, clamped to it.
    PixelRect Pixels(int width, int height) const;

  private:
    // Adds a convex shape given by its corners in clip space and the edges between them: the
    // corners in front of the near plane and where the edges cross it span its visible part.
    void AddClipped(const Vec4* corners, const uint8_t (*edges)[2], int edgeCount);
    void AddProjected(const Vec4& clip);

    Vec2 lo_{1e30f, 1e30f}, hi_{-1e30f, -1e30f};
    bool unbounded_ = false;
};

/// The screen area one frame changes, as a single rectangle (a union of changes grows it to
/// their bounding box). Starts empty; whole once anything says so or the rectangle covers
/// most of the screen.
class DamageRegion {
  public:
    /// Pixels every change is padded by on each side: anti-aliased edges, the rounded mask's
    /// fade and glyph shadows reach a little beyond where a shape's geometry says.
    static constexpr int kPadPixels = 2;
    /// A rectangle covering more than this share of the screen is drawn as the whole screen:
    /// what is left outside it saves too little to bother.
    static constexpr float kWholeShare = 0.6f;

    /// Starts a frame of `width` x `height` pixels with nothing changed.
    void Reset(int width, int height);
    /// The whole screen changed.
    void AddWhole() { whole_ = true; }
    /// Pixels from (x0, y0) to (x1, y1) in framebuffer coordinates (any order, fractions
    /// allowed) changed; padded and rounded outwards.
    void AddArea(float x0, float y0, float x1, float y1);
    /// A rectangle already in whole pixels changed (padded as well).
    void AddPixels(const PixelRect& rect);
    /// Adds what `bounds` spans (whole when it is unbounded).
    void AddScreenBounds(const ScreenBounds& bounds);
    bool Whole() const;
    bool Empty() const { return !whole_ && rect_.Empty(); }
    /// The rectangle to draw: the whole screen when Whole().
    PixelRect Rect() const;
    /// The share of the screen Rect() covers, 0 to 1.
    float Share() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_ = 1, height_ = 1;
    bool whole_ = false;
    PixelRect rect_;
};

}  // namespace lr
