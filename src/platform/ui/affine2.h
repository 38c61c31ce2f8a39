#pragma once
// 2D affine transforms for UI layout: canvas units to screen pixels.

#include <cmath>

#include "platform/core/math.h"

namespace lr {

/// A 2D affine map p' = M p + t with M = [a c; b d] (columns (a, b) and (c, d)).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise rotation by `degrees` in a y-up frame.
    static Affine2 Rotation(float degrees) {
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The linear part only (directions and sizes).
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    /// The inverse map; a degenerate (zero-area) map gives a map that sends everything far away
    /// so nothing hit-tests inside it.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// Mean length one local unit maps to (the square root of the area scale).
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    /// True when the map keeps axes parallel (no rotation or shear).
    bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

/// `lhs` after `rhs`: (lhs * rhs)(p) = lhs(rhs(p)).
inline constexpr Affine2 operator*(const Affine2& l, const Affine2& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

/// An axis-aligned rectangle given by its corners (min.x <= max.x, min.y <= max.y).
struct Rect {
    Vec2 min, max;

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return {Width(), Height()}; }
    constexpr Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace lr
