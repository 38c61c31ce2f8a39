/*
 * Works out which rectangle of the screen has to be redrawn. ScreenBounds projects world shapes,
 * clips them at the near plane and keeps their extent in normalised device coordinates.
 * DamageRegion turns that into pixels and merges it with the other changes of the frame. Reset
 * must come first in each frame, since it sets the size that later calls clamp to and divide by.
 * Anything that cannot be placed makes the whole screen count as changed.
 */
#include "platform/render/damage_region.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

// The matrix is indexed column first, so m[3] is the translation, and the point's w is taken as 1.
Vec4 ToClip(const Mat4& vp, Vec3 p) {
    return {vp.m[0][0] * p.x + vp.m[1][0] * p.y + vp.m[2][0] * p.z + vp.m[3][0],
            vp.m[0][1] * p.x + vp.m[1][1] * p.y + vp.m[2][1] * p.z + vp.m[3][1],
            vp.m[0][2] * p.x + vp.m[1][2] * p.y + vp.m[2][2] * p.z + vp.m[3][2],
            vp.m[0][3] * p.x + vp.m[1][3] * p.y + vp.m[2][3] * p.z + vp.m[3][3]};
}

// How far a clip-space point lies in front of the near plane (GL clips where z < -w).
float InFront(const Vec4& c) {
    return c.z + c.w;
}

}  // namespace

void ScreenBounds::AddProjected(const Vec4& c) {
    // A point this close to the camera's plane (or behind it) has no place on screen: its
    // triangles may reach anywhere. Clipped corners lie on the near plane, well in front.
    if (!(c.w > 1e-4f)) {
        unbounded_ = true;
        return;
    }
    const float nx = c.x / c.w, ny = c.y / c.w;
    lo_.x = std::min(lo_.x, nx);
    lo_.y = std::min(lo_.y, ny);
    hi_.x = std::max(hi_.x, nx);
    hi_.y = std::max(hi_.y, ny);
}

// A lone point has no edges to clip, so one behind the camera makes the bounds unbounded, where a
// triangle or box would just lose that part.
void ScreenBounds::AddPoint(const Mat4& vp, Vec3 p) {
    if (!unbounded_) AddProjected(ToClip(vp, p));
}

void ScreenBounds::AddClipped(const Vec4* corners, const uint8_t (*edges)[2], int edgeCount) {
    // Every corner is some edge's end, so the corners in front are met through the edges.
    for (int e = 0; e < edgeCount && !unbounded_; ++e) {
        const Vec4& a = corners[edges[e][0]];
        const Vec4& b = corners[edges[e][1]];
        const float da = InFront(a), db = InFront(b);
        if (da >= 0) AddProjected(a);
        if ((da < 0) != (db < 0)) {
            // Distance to the near plane changes linearly along an edge, so da = 3 and db = -1 put
            // the crossing at t = 0.75 from a to b. The signs differ here, so the divisor is never
            // zero.
            const float t = da / (da - db);
            AddProjected({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
        }
    }
}

void ScreenBounds::AddTriangle(const Mat4& vp, Vec3 a, Vec3 b, Vec3 c) {
    if (unbounded_) return;
    static constexpr uint8_t kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    const Vec4 corners[3] = {ToClip(vp, a), ToClip(vp, b), ToClip(vp, c)};
    AddClipped(corners, kEdges, 3);
}

void ScreenBounds::AddBox(const Mat4& vp, const Bounds& box) {
    if (unbounded_) return;
    // Corner i has bit 0 for x, 1 for y, 2 for z at the box's high side; an edge joins two
    // corners a bit apart.
    static constexpr uint8_t kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const Vec3 lo = box.Min(), hi = box.Max();
    Vec4 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = ToClip(vp, {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    AddClipped(corners, kEdges, 12);
}

PixelRect ScreenBounds::Pixels(int width, int height) const {
    if (unbounded_) return {0, 0, width, height};
    if (Empty()) return {};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    auto toPixel = [](float ndc, float size) {
        // At width 800, ndc 0.5 lands on pixel 600. Clamping before the cast to int matters
        // because points far off screen can exceed the range of int; the spare pixel on each side
        // lets rounding finish before the final clamp.
        return std::clamp((ndc * 0.5f + 0.5f) * size, -1.0f, size + 1.0f);
    };
    // The low side rounds down and the high side up, so a partly covered pixel is included: 10.2
    // to 19.1 becomes 10 to 20.
    PixelRect r{static_cast<int>(std::floor(toPixel(lo_.x, w))),
                static_cast<int>(std::floor(toPixel(lo_.y, h))),
                static_cast<int>(std::ceil(toPixel(hi_.x, w))),
                static_cast<int>(std::ceil(toPixel(hi_.y, h)))};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width);
    r.y1 = std::min(r.y1, height);
    return r;
}

void DamageRegion::Reset(int width, int height) {
    // At least 1 x 1, so that the share of the screen never divides by zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    whole_ = false;
    rect_ = {};
}

void DamageRegion::AddArea(float x0, float y0, float x1, float y1) {
    if (whole_) return;
    // NaN passes through clamp unchanged and cannot be cast to int, so an area with any such edge
    // counts as the whole screen.
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
        whole_ = true;
        return;
    }
    auto clampTo = [](float v, int size) {
        return std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f);
    };
    PixelRect r{static_cast<int>(std::floor(clampTo(std::min(x0, x1), width_))),
                static_cast<int>(std::floor(clampTo(std::min(y0, y1), height_))),
                static_cast<int>(std::ceil(clampTo(std::max(x0, x1), width_))),
                static_cast<int>(std::ceil(clampTo(std::max(y0, y1), height_)))};
    AddPixels(r);
}

void DamageRegion::AddPixels(const PixelRect& in) {
    if (whole_) return;
    // Pads before clipping: 10 to 20 becomes 8 to 22, while a rectangle starting at 1 starts at 0.
    PixelRect r{std::max(in.x0 - kPadPixels, 0), std::max(in.y0 - kPadPixels, 0),
                std::min(in.x1 + kPadPixels, width_), std::min(in.y1 + kPadPixels, height_)};
    if (r.Empty()) return;
    // The first change replaces the empty rectangle. Merging with it would stretch the result to
    // the corner (0, 0).
    if (rect_.Empty()) {
        rect_ = r;
        return;
    }
    rect_ = {std::min(rect_.x0, r.x0), std::min(rect_.y0, r.y0), std::max(rect_.x1, r.x1),
             std::max(rect_.y1, r.y1)};
}

void DamageRegion::AddScreenBounds(const ScreenBounds& bounds) {
    if (bounds.Unbounded()) {
        whole_ = true;
        return;
    }
    if (!bounds.Empty()) AddPixels(bounds.Pixels(width_, height_));
}

// The size test does not set whole_, but the rectangle only grows until Reset, so once true the
// answer stays true for the frame. On 800 x 600, a changed area of 800 x 400 covers 0.67 and
// counts as whole; 400 x 600 covers 0.5 and does not.
bool DamageRegion::Whole() const {
    if (whole_) return true;
    if (rect_.Empty()) return false;
    // Computed in double, as a product of large pixel counts could overflow int.
    const double share = static_cast<double>(rect_.Width()) * rect_.Height() /
                         (static_cast<double>(width_) * height_);
    return share > kWholeShare;
}

PixelRect DamageRegion::Rect() const {
    return Whole() ? PixelRect{0, 0, width_, height_} : rect_;
}

float DamageRegion::Share() const {
    const PixelRect r = Rect();
    return static_cast<float>(static_cast<double>(r.Width()) * r.Height() /
                              (static_cast<double>(width_) * height_));
}

}  // namespace lr
