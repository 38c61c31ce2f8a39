#include "platform/render/frustum.h"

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

}  // namespace lr
