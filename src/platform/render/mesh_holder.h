#pragma once

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace lr {

/// Holds the mesh its object's Renderer draws. The mesh is shared (templates and their clones
/// show the same mesh until one is given another). An optional far mesh, a cheaper version of
/// the same shape, is drawn instead once the whole object lies farther ahead of the camera
/// than its distance; bounds, culling and colliders keep using the main mesh.
class MeshHolder final : public ComponentOf<MeshHolder> {
  public:
    MeshHolder() = default;
    explicit MeshHolder(MeshRef mesh) : mesh_(std::move(mesh)) {}
    /// The shared mesh, or none.
    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

    /// Draws `far` instead of the mesh where the nearest point of the object's bounds lies more
    /// than `distance` ahead of the camera (along its view direction). None draws the mesh
    /// at every distance.
    void SetFarMesh(MeshRef far, float distance) {
        farMesh_ = std::move(far);
        farDistance_ = distance;
    }
    const MeshRef& FarMesh() const { return farMesh_; }
    float FarDistance() const { return farDistance_; }

  private:
    MeshRef mesh_;
    MeshRef farMesh_;
    float farDistance_ = 0;
};

}  // namespace lr
