#pragma once

#include "platform/physics/collider.h"

namespace lr {

/// A box-shaped volume of `Size()` (full edge lengths, object-local units) around Center().
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = {}) : size_(size) { SetCenter(center); }
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    Bounds WorldBounds() const override;

  private:
    Vec3 size_{1, 1, 1};
};

}  // namespace lr
