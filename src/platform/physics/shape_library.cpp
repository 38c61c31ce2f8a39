/*
 * Builds Bullet collision shapes from meshes and boxes. Mesh shapes are cached by mesh address,
 * content version and kind, plus scale for hulls, and counted by users: each successful Acquire
 * needs one Release. Box shapes are not cached; the caller owns them.
 */
#include "platform/physics/shape_library.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"

namespace lr {
namespace {

// Bullet keeps a margin inside boxes; thin boxes need a thinner one or they turn inside out.
constexpr float kDefaultMargin = 0.04f;
// Keeps a flat box, with a size of 0 on one axis, from having no thickness at all.
constexpr float kMinHalfExtent = 0.001f;

std::unique_ptr<btCollisionShape> BuildHull(const Mesh& mesh, Vec3 scale) {
    if (mesh.positions.empty()) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds update, which is then done once after the loop.
    for (const Vec3& p : mesh.positions) hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    // Keep only the points on the hull: flat-shaded models repeat every corner several times.
    hull->optimizeConvexHull();
    hull->setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    hull->recalcLocalAabb();
    return hull;
}

bool BuildTriangles(const Mesh& mesh, SharedMeshShape& out) {
    auto triangles = std::make_unique<btTriangleMesh>();
    const size_t count = mesh.positions.size();
    int added = 0;
    // Testing i + 2 drops an incomplete last triangle: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;
        const Vec3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
        // Skips triangles with almost no area, whose corners coincide or lie on a line; they have
        // no usable normal.
        if (Cross(pb - pa, pc - pa).LengthSquared() <= 1e-12f) continue;
        triangles->addTriangle(btVector3(pa.x, pa.y, pa.z), btVector3(pb.x, pb.y, pb.z),
                               btVector3(pc.x, pc.y, pc.z));
        ++added;
    }
    if (added == 0) return false;
    // The tree keeps a pointer to the triangle data, not a copy, so both go into the same entry.
    // There `shape` is declared after `triangles` and is therefore destroyed first.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    out.triangles = std::move(triangles);
    return true;
}

}  // namespace

// A mesh whose version has changed gets a new entry, while the old one lives on until its own
// users release it. Failed builds are not cached. The returned pointer stays valid as entries_
// grows, since the vector holds pointers.
SharedMeshShape* ShapeLibrary::Acquire(const Mesh& mesh, bool hull, Vec3 scale) {
    for (auto& e : entries_) {
        if (e->mesh == &mesh && e->version == mesh.Version() && e->hull == hull &&
            (!hull || e->scale == scale)) {
            ++e->users;
            return e.get();
        }
    }
    auto entry = std::make_unique<SharedMeshShape>();
    entry->mesh = &mesh;
    entry->version = mesh.Version();
    entry->hull = hull;
    entry->scale = scale;
    if (hull) {
        entry->shape = BuildHull(mesh, scale);
        if (!entry->shape) return nullptr;
    } else if (!BuildTriangles(mesh, *entry)) {
        return nullptr;
    }
    entry->users = 1;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

void ShapeLibrary::Release(SharedMeshShape* shape) {
    if (!shape || --shape->users > 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].get() == shape) {
            // Fills the gap with the last entry, as the order of entries does not matter.
            entries_[i] = std::move(entries_.back());
            entries_.pop_back();
            return;
        }
    }
}

std::unique_ptr<btBoxShape> MakeBoxShape(Vec3 size) {
    // Bullet takes half sizes; fabs accepts the negative sizes a mirrored scale gives.
    btVector3 half(std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                   std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent),
                   std::max(std::fabs(size.z) * 0.5f, kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(half);
    float smallest = std::min({half.x(), half.y(), half.z()});
    // Size (2, 0.02, 1) has a smallest half extent of 0.01, so the margin becomes 0.005 instead of
    // 0.04.
    box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
    return box;
}

}  // namespace lr
