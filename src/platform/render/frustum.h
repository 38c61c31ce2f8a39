#pragma once

#include "platform/core/math.h"

namespace lr {

/// The six planes of a view-projection volume, for culling world-space boxes.
class Frustum {
  public:
    Frustum() = default;
    /// Planes of the clip volume of `viewProjection` (GL clip range).
    explicit Frustum(const Mat4& viewProjection);
    /// False only when `box` lies wholly outside one of the planes (conservative: boxes near a
    /// corner may pass).
    bool Intersects(const Bounds& box) const;
    /// Whether any point within `radius` of the segment from `a` to `b` may be inside: exact
    /// for a thin segment (clipped against each plane in turn), unlike a box round it, which
    /// passes near the volume's corners.
    bool Intersects(Vec3 a, Vec3 b, float radius) const;

  private:
    Vec4 planes_[6];
};

}  // namespace lr
