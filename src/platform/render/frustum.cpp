#include "platform/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace lr {

Frustum::Frustum(const Mat4& m) {
    // Gribb & Hartmann: each plane is the fourth row plus or minus one of the first three.
    auto row = [&](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    planes_[0] = add(r3, r0, 1);
    planes_[1] = add(r3, r0, -1);
    planes_[2] = add(r3, r1, 1);
    planes_[3] = add(r3, r1, -1);
    planes_[4] = add(r3, r2, 1);
    planes_[5] = add(r3, r2, -1);
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes_) {
        float reach = std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y +
                      std::fabs(p.z) * box.extents.z;
        float distance = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
        if (distance + reach < 0) return false;
    }
    return true;
}

bool Frustum::Intersects(Vec3 a, Vec3 b, float radius) const {
    // The part of the segment still inside runs from t0 to t1 (0..1 from a to b).
    float t0 = 0, t1 = 1;
    for (const Vec4& p : planes_) {
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        float slack = radius * length;
        float da = p.x * a.x + p.y * a.y + p.z * a.z + p.w + slack;
        float db = p.x * b.x + p.y * b.y + p.z * b.z + p.w + slack;
        if (da < 0 && db < 0) return false;
        if (da < 0) t0 = std::max(t0, da / (da - db));
        if (db < 0) t1 = std::min(t1, da / (da - db));
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace lr
