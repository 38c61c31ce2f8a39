#pragma once
// Collision shapes built from meshes, shared between the volumes that use the same mesh.
// Internal to the physics area.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace lr {

class Mesh;

/// A Bullet shape made from one version of a mesh: either its convex hull with the scale baked
/// in, or its triangle tree (unscaled; users wrap it in a scaled view).
struct SharedMeshShape {
    const Mesh* mesh = nullptr;
    uint64_t version = 0;
    bool hull = false;
    Vec3 scale{1, 1, 1};  ///< hulls only
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    int users = 0;
};

/// Cache of mesh shapes, counted by their users. Pooled clones of one model share one hull.
class ShapeLibrary {
  public:
    ShapeLibrary() = default;
    ShapeLibrary(const ShapeLibrary&) = delete;
    ShapeLibrary& operator=(const ShapeLibrary&) = delete;

    /// The convex hull of `mesh` scaled by `scale` (`hull`), or its triangle tree; one more
    /// user. nullptr when the mesh has no points (hull) or no valid triangle (tree).
    SharedMeshShape* Acquire(const Mesh& mesh, bool hull, Vec3 scale);
    /// One user fewer; the shape is freed with its last user. nullptr is ignored.
    void Release(SharedMeshShape* shape);
    /// Number of distinct shapes held.
    size_t Count() const { return entries_.size(); }

  private:
    std::vector<std::unique_ptr<SharedMeshShape>> entries_;
};

/// A box shape of full size `size` (already scaled), with a collision margin that fits
/// inside thin boxes.
std::unique_ptr<btBoxShape> MakeBoxShape(Vec3 size);

}  // namespace lr
