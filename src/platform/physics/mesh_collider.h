#pragma once

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace lr {

/// A volume shaped like a mesh: its convex hull when the object's RigidBody is dynamic or the
/// volume is a trigger, the triangle mesh itself when static. The mesh is shared, not copied.
class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
  public:
    MeshCollider() = default;
    explicit MeshCollider(MeshRef mesh) : mesh_(std::move(mesh)) {}
    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh);
    Bounds WorldBounds() const override;

  private:
    MeshRef mesh_;
};

}  // namespace lr
