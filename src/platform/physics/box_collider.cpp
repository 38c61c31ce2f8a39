/*
 * Stores a box's size, passing real changes on to the physics world, and computes its world
 * bounds.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/scene_object.h"

namespace lr {

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

Bounds BoxCollider::WorldBounds() const {
    return Bounds{Center(), size_ * 0.5f}.Transformed(Object().LocalToWorld());
}

}  // namespace lr
