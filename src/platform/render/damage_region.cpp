#include "platform/render/damage_region.h"

#include <algorithm>
#include <cmath>

namespace lr {

void ScreenBounds::AddPoint(const Mat4& vp, Vec3 p) {
    if (unbounded_) return;
    const float x = vp.m[0][0] * p.x + vp.m[1][0] * p.y + vp.m[2][0] * p.z + vp.m[3][0];
    const float y = vp.m[0][1] * p.x + vp.m[1][1] * p.y + vp.m[2][1] * p.z + vp.m[3][1];
    const float w = vp.m[0][3] * p.x + vp.m[1][3] * p.y + vp.m[2][3] * p.z + vp.m[3][3];
    // A point this close to the camera's plane (or behind it) has no place on screen: its
    // triangles may reach anywhere.
    if (!(w > 1e-4f)) {
        unbounded_ = true;
        return;
    }
    const float nx = x / w, ny = y / w;
    lo_.x = std::min(lo_.x, nx);
    lo_.y = std::min(lo_.y, ny);
    hi_.x = std::max(hi_.x, nx);
    hi_.y = std::max(hi_.y, ny);
}

void ScreenBounds::AddBox(const Mat4& vp, const Bounds& box) {
    const Vec3 lo = box.Min(), hi = box.Max();
    for (int i = 0; i < 8; ++i)
        AddPoint(vp, {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
}

PixelRect ScreenBounds::Pixels(int width, int height) const {
    if (unbounded_) return {0, 0, width, height};
    if (Empty()) return {};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    auto toPixel = [](float ndc, float size) {
        return std::clamp((ndc * 0.5f + 0.5f) * size, -1.0f, size + 1.0f);
    };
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
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    whole_ = false;
    rect_ = {};
}

void DamageRegion::AddArea(float x0, float y0, float x1, float y1) {
    if (whole_) return;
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
    PixelRect r{std::max(in.x0 - kPadPixels, 0), std::max(in.y0 - kPadPixels, 0),
                std::min(in.x1 + kPadPixels, width_), std::min(in.y1 + kPadPixels, height_)};
    if (r.Empty()) return;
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

bool DamageRegion::Whole() const {
    if (whole_) return true;
    if (rect_.Empty()) return false;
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
