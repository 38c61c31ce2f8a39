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

  private:
    Vec4 planes_[6];
};

}  // namespace lr
