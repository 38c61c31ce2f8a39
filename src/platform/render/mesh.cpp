/*
 * Keeps a mesh's CPU-side geometry: cached bounds, normals derived from triangles, release of the
 * vertex lists, and merging of several meshes into one. A mesh with a rebuild function can drop
 * its lists once they are no longer needed; its bounds and counts are recorded first, and
 * UploadSource recreates the geometry on demand. Edits end in MarkChanged, which moves the version
 * that tells GPU copies they are stale.
 */
#include "platform/render/mesh.h"

#include <utility>

namespace lr {

Bounds Mesh::LocalBounds() const {
    // The scan runs only while the cached box is invalid; a mesh without positions gets a default
    // Bounds.
    if (!boundsValid_) {
        if (positions.empty()) {
            bounds_ = {};
        } else {
            Vec3 lo = positions[0], hi = positions[0];
            for (const Vec3& p : positions) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            bounds_ = Bounds::FromMinMax(lo, hi);
        }
        boundsValid_ = true;
    }
    return bounds_;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    // Indices left over after the last full triple are ignored: with 7, i takes 0 and 3, then 6 +
    // 2 < 7 fails.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
             c = positions[indices[i + 2]];
        // Left unnormalised, the cross product is as long as twice the triangle's area, so larger
        // triangles weigh more in a shared vertex's normal.
        Vec3 n = Cross(b - a, c - a);
        normals[indices[i]] += n;
        normals[indices[i + 1]] += n;
        normals[indices[i + 2]] += n;
    }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

void Mesh::SetVertices(std::vector<Vec3> v) {
    positions = std::move(v);
    MarkChanged();
}

SubMesh Mesh::GetSubMesh(size_t i) const {
    // Without sub-meshes the whole index list counts as one, whatever i is; otherwise i must be a
    // valid position, as it is not checked.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(TriangleCount() * 3)};
    return subMeshes[i];
}

void Mesh::ReleaseData() {
    // Without a rebuild function the data could not be brought back. A second call must stop here
    // too, or it would overwrite the recorded counts with zeros.
    if (!rebuild_ || released_) return;
    LocalBounds();  // kept: culling and colliders ask for it
    releasedVertices_ = positions.size();
    releasedTriangles_ = indices.size() / 3;
    released_ = true;
    // Swapped with empty lists, so the memory goes rather than only the size.
    std::vector<Vec3>().swap(positions);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
    std::vector<Color>().swap(colors);
    std::vector<uint32_t>().swap(indices);
}

// A rebuilt mesh is owned by keep, so the returned reference lasts only as long as keep holds it.
// If the rebuild yields null, the caller gets this mesh with its lists empty.
const Mesh& Mesh::UploadSource(std::shared_ptr<Mesh>& keep) const {
    if (!released_) return *this;
    keep = rebuild_();
    return keep ? *keep : *this;
}

void MergeMeshes(const std::vector<MeshMergeEntry>& entries, Mesh& out) {
    // Built apart from out, so out may itself be one of the entries.
    Mesh merged;
    merged.name = out.name;
    bool anyNormals = false, anyUvs = false, anyColors = false;
    size_t vertices = 0, indices = 0;
    for (const auto& e : entries) {
        if (!e.mesh) continue;
        anyNormals |= !e.mesh->normals.empty();
        anyUvs |= !e.mesh->uvs.empty();
        anyColors |= !e.mesh->colors.empty();
        vertices += e.mesh->positions.size();
        indices += e.mesh->indices.size();
    }
    // Sized once: merged meshes are kept for the scene's life, and grown by doubling they
    // would keep up to half their memory unused.
    merged.positions.reserve(vertices);
    if (anyNormals) merged.normals.reserve(vertices);
    if (anyUvs) merged.uvs.reserve(vertices);
    if (anyColors) merged.colors.reserve(vertices);
    merged.indices.reserve(indices);
    for (const auto& e : entries) {
        if (!e.mesh) continue;
        const Mesh& m = *e.mesh;
        // Indices shift by the vertices already merged: after a mesh of 4 vertices, the next one's
        // index 0 becomes 4.
        auto base = static_cast<uint32_t>(merged.positions.size());
        for (size_t v = 0; v < m.positions.size(); ++v) {
            merged.positions.push_back(e.transform.TransformPoint(m.positions[v]));
            if (anyNormals)
                merged.normals.push_back(
                    v < m.normals.size() ? e.transform.TransformVector(m.normals[v]).Normalized()
                                         : Vec3::Up());
            if (anyUvs) merged.uvs.push_back(v < m.uvs.size() ? m.uvs[v] : Vec2{});
            if (anyColors)
                merged.colors.push_back(v < m.colors.size() ? m.colors[v] : Color::White());
        }
        for (uint32_t idx : m.indices) merged.indices.push_back(base + idx);
    }
    // The GPU state is carried through merged, so the assignment below hands it back to out
    // instead of dropping it.
    merged.gpu = std::move(out.gpu);
    uint64_t keepVersion = out.Version();
    out = std::move(merged);
    // Keep versions increasing so a GPU copy of the old contents is never reused.
    while (out.Version() <= keepVersion) out.MarkChanged();
}

}  // namespace lr
