#pragma once
// Triangle meshes kept on the CPU (for bounds, physics and merging) and uploaded to the GPU
// once by the renderer, again only after their data changes. A mesh that is only drawn and can
// be built again may let its CPU lists go once they are on the GPU.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/content_version.h"

namespace lr {

/// A range of the index list drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Vertex data and triangle indices. Meshes are assets: shared between templates, clones and
/// colliders through MeshRef; writers call MarkChanged() so the GPU copy is refreshed.
class Mesh {
  public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;       ///< empty or one per position
    std::vector<Vec2> uvs;           ///< empty or one per position
    std::vector<Color> colors;       ///< empty or one per position (multiplies the material colour)
    std::vector<uint32_t> indices;   ///< three per triangle
    std::vector<SubMesh> subMeshes;  ///< empty means one sub-mesh over all indices

    /// Vertices and triangles; a mesh whose lists are released keeps the counts they had.
    size_t VertexCount() const { return released_ ? releasedVertices_ : positions.size(); }
    size_t TriangleCount() const { return released_ ? releasedTriangles_ : indices.size() / 3; }
    /// Local-space bounding box of the positions (zero box when empty).
    Bounds LocalBounds() const;
    /// Recomputes flat-shading-friendly smooth normals from the triangles.
    void RecalculateNormals();
    /// Reads the vertex positions (a copy).
    std::vector<Vec3> Vertices() const { return positions; }
    /// Replaces the vertex positions (same count) and marks the mesh changed.
    void SetVertices(std::vector<Vec3> v);
    /// Number of sub-meshes (at least 1 when there are indices).
    size_t SubMeshCount() const {
        return subMeshes.empty() ? (TriangleCount() == 0 ? 0 : 1) : subMeshes.size();
    }
    SubMesh GetSubMesh(size_t i) const;

    /// Marks the data changed: bounds and GPU buffers are rebuilt on next use. The lists are
    /// the writer's from then on: the mesh forgets its rebuild function (see SetRebuild).
    void MarkChanged() {
        version_ = NextContentVersion();
        boundsValid_ = false;
        rebuild_ = nullptr;
        released_ = false;
    }
    /// Renewed by MarkChanged, never shared with other content (NextContentVersion); the
    /// renderer re-uploads when it differs from its copy.
    uint64_t Version() const { return version_; }

    /// Makes a new mesh with the same lists as this one; called on the frame thread.
    using Rebuild = std::function<std::shared_ptr<Mesh>()>;
    /// Marks the mesh as one that is only drawn and that `rebuild` can make again: the renderer
    /// then frees its lists once they are on the GPU (see ReleaseData), and builds them again
    /// for a new GL context. Nothing else may read the lists of such a mesh (colliders, merging).
    void SetRebuild(Rebuild rebuild) { rebuild_ = std::move(rebuild); }
    /// Frees the vertex and index lists of a mesh with a rebuild function, keeping its bounds,
    /// counts and sub-mesh ranges; no effect on other meshes. The renderer calls it after the
    /// upload.
    void ReleaseData();
    /// True while the lists are released.
    bool DataReleased() const { return released_; }
    /// The lists to upload: this mesh, or for a released one a copy its rebuild function made
    /// (held by `keep` for the caller's use).
    const Mesh& UploadSource(std::shared_ptr<Mesh>& keep) const;

    /// Renderer-owned GPU state; opaque to everyone else.
    struct GpuState;
    mutable std::shared_ptr<GpuState> gpu;

  private:
    Rebuild rebuild_;
    bool released_ = false;
    size_t releasedVertices_ = 0, releasedTriangles_ = 0;
    uint64_t version_ = NextContentVersion();
    mutable Bounds bounds_;
    mutable bool boundsValid_ = false;
};

using MeshRef = std::shared_ptr<Mesh>;

/// One input of MergeMeshes: a mesh and the matrix its vertices are transformed by.
struct MeshMergeEntry {
    const Mesh* mesh = nullptr;  ///< entries with no mesh are skipped
    Mat4 transform;
};

/// Merges the entries into `out` (replacing its contents): every vertex transformed by its
/// entry's matrix (normals by its rotation part), all sub-meshes merged into a single one.
void MergeMeshes(const std::vector<MeshMergeEntry>& entries, Mesh& out);

}  // namespace lr
