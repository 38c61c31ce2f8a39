#include "platform/physics/mesh_collider.h"

#include "platform/core/scene_object.h"

namespace lr {

void MeshCollider::SetSharedMesh(MeshRef mesh) {
    if (mesh_ == mesh) return;
    mesh_ = std::move(mesh);
    ShapeChanged();
}

Bounds MeshCollider::WorldBounds() const {
    // The mesh's own box, moved by the volume's centre like the simulated shape.
    Bounds local = mesh_ ? mesh_->LocalBounds() : Bounds{};
    local.center += Center();
    return local.Transformed(Object().LocalToWorld());
}

}  // namespace lr
