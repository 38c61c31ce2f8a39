#pragma once

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace lr {

/// Holds the mesh its object's Renderer draws. The mesh is shared (templates and their clones
/// show the same mesh until one is given another).
class MeshHolder final : public ComponentOf<MeshHolder> {
  public:
    MeshHolder() = default;
    explicit MeshHolder(MeshRef mesh) : mesh_(std::move(mesh)) {}
    /// The shared mesh, or none.
    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

  private:
    MeshRef mesh_;
};

}  // namespace lr
