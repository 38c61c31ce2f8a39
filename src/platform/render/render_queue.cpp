/*
 * Turns the live renderers into sorted, instanced batches. Build first gathers visible items with
 * their mesh, material and depth, then settles which far meshes are worth a separate draw, sorts
 * items so equal batch keys are neighbours, and writes one instance per item in that order. A
 * batch is therefore a contiguous range of the instance array. The finished batches are sorted
 * again by depth, which moves only the ranges' descriptions and leaves the instances where they
 * are.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "platform/core/scene_object.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"

namespace lr {
namespace {

// The sign of the triple product of the three axes is that of the determinant. Scale (-1, 1, 1)
// gives a negative value, while (-1, -1, 1) is a plain rotation and gives a positive one.
bool Mirrors(const Mat4& m) {
    Vec3 x{m.m[0][0], m.m[0][1], m.m[0][2]}, y{m.m[1][0], m.m[1][1], m.m[1][2]},
        z{m.m[2][0], m.m[2][1], m.m[2][2]};
    return Dot(Cross(x, y), z) < 0;
}

// Decides which items may share a draw, for both sorting and merging. State that the shader cannot
// vary per instance must be in this key, or items that differ in it would be merged and drawn with
// the first one's value. Opaque sorts first because false < true; the pointers serve only to
// group.
template <class Item>
auto BatchKey(const Item& item) {
    const Material& m = *item.material;
    return std::make_tuple(m.blend != BlendMode::Opaque, static_cast<int>(m.blend), item.mesh,
                           m.mainTexture.get(), m.unlit, m.fog, m.textureScale.x, m.textureScale.y,
                           item.mirrored);
}

}  // namespace

float LargestScaleSquared(const DrawBatch& batch, const std::vector<InstanceData>& instances) {
    float scale2 = 0;
    for (uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i)
        for (int column = 0; column < 3; ++column) {
            // Steps over four floats per column and reads three, leaving out translation. Scale
            // (2, 1, 1) yields 4.
            const float* c = instances[i].model + column * 4;
            scale2 = std::max(scale2, c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        }
    return scale2;
}

void RenderQueue::Build(const std::vector<Renderer*>& renderers, const Frustum& frustum,
                        Vec3 cameraPosition, Vec3 cameraForward) {
    items_.clear();
    opaque_.clear();
    blended_.clear();
    instances_.clear();
    shadows_.clear();
    culled_ = 0;

    for (const Renderer* r : renderers) {
        const MeshHolder* holder = r->Object().GetComponent<MeshHolder>();
        if (!holder || !holder->SharedMesh() || holder->SharedMesh()->TriangleCount() == 0)
            continue;
        if (!r->InView(frustum)) {
            ++culled_;
            continue;
        }
        Bounds bounds = r->WorldBounds();
        const Material* material = r->SharedMaterial() ? r->SharedMaterial().get() : &fallback_;
        float centerDepth = Dot(bounds.center - cameraPosition, cameraForward);
        Vec3 f = cameraForward, e = bounds.extents;
        // Projects the box's half-extents onto the view direction to find its nearest depth.
        // Looking along z, a centre at depth 10 with z extent 4 gives 6. A box reaching behind the
        // camera is held at 0.
        float nearest = std::max(0.0f, centerDepth - (std::fabs(f.x) * e.x + std::fabs(f.y) * e.y +
                                                      std::fabs(f.z) * e.z));
        // Opaque work is ordered by the box's nearest point, so big ground pieces under the
        // camera go first and hide what lies below them from the depth test.
        float depth = material->blend == BlendMode::Opaque ? nearest : centerDepth;
        const Mesh* mesh = holder->SharedMesh().get();
        // The far mesh is chosen by the box's nearest point, even for blended items, so a large
        // object keeps its detail while any part of its box is within the distance.
        if (holder->FarMesh() && holder->FarMesh()->TriangleCount() > 0 &&
            nearest > holder->FarDistance())
            mesh = holder->FarMesh().get();
        items_.push_back({r, mesh, holder->SharedMesh().get(), material, depth,
                          bounds.extents.x * bounds.extents.z,
                          Mirrors(r->Object().LocalToWorld())});
        if (r->castShadow) {
            Vec3 lo = bounds.Min();
            shadows_.push_back(
                {{bounds.center.x, lo.y, bounds.center.z},
                 {bounds.extents.x * 1.3f + 0.35f, bounds.extents.z * 1.15f + 0.35f}});
        }
    }

    // Must run before the sort: it may change an item's mesh, which is part of the batch key.
    KeepSmallFarSavingsInTheirNearBatch();

    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        auto ka = BatchKey(a), kb = BatchKey(b);
        if (ka != kb) return ka < kb;
        // Opaque instances front to back (early depth rejection), blended back to front.
        return a.material->blend == BlendMode::Opaque ? a.depth < b.depth : a.depth > b.depth;
    });

    instances_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const Material& m = *item.material;
        InstanceData& inst = instances_[i];
        std::memcpy(inst.model, item.renderer->Object().LocalToWorld().Data(), sizeof inst.model);
        const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
        const float emission[4] = {m.emission.r, m.emission.g, m.emission.b, 0};
        std::memcpy(inst.color, color, sizeof color);
        std::memcpy(inst.emission, emission, sizeof emission);

        bool opaque = m.blend == BlendMode::Opaque;
        auto& list = opaque ? opaque_ : blended_;
        // An equal key means the previous item went into this same list, so `back()` exists and is
        // its batch.
        if (i > 0 && BatchKey(items_[i - 1]) == BatchKey(item)) {
            DrawBatch& b = list.back();
            ++b.instanceCount;
            if (opaque ? item.depth < b.depth : item.depth > b.depth) {
                b.depth = item.depth;
                b.footprint = item.footprint;
            }
            continue;
        }
        DrawBatch b;
        b.mesh = item.mesh;
        b.texture = m.mainTexture.get();
        b.uvScale = m.textureScale;
        b.blend = m.blend;
        b.unlit = m.unlit;
        b.fog = m.fog;
        b.mirrored = item.mirrored;
        // Item i fills instance i, so the batch's range starts here and grows by one per merged
        // item.
        b.firstInstance = static_cast<uint32_t>(i);
        b.instanceCount = 1;
        b.depth = item.depth;
        b.footprint = item.footprint;
        list.push_back(b);
    }
    // Among pieces the camera stands over, the smaller (a road on the ground) goes first.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.footprint < b.footprint;
    });
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.depth > b.depth; });
}

// Puts far items back on their near mesh when the saving is small and a near batch they can join
// already exists. Without such a batch they keep the far mesh, since they need a draw of their own
// either way.
void RenderQueue::KeepSmallFarSavingsInTheirNearBatch() {
    for (Item& far : items_) {
        if (far.mesh == far.nearMesh) continue;
        size_t nearTriangles = far.nearMesh->TriangleCount(),
               farTriangles = far.mesh->TriangleCount();
        // Adding to the far count avoids an unsigned subtraction that would wrap if the far mesh
        // had more triangles. With a far mesh of 250, a near one of 600 keeps the far mesh (600 >=
        // 550), while one of 500 goes on to the search.
        if (nearTriangles >= farTriangles + kTrianglesWorthADraw) continue;
        // The copy gives the key this item would have with its near mesh, so material state and
        // mirroring must match as well.
        Item asNear = far;
        asNear.mesh = far.nearMesh;
        for (const Item& other : items_) {
            if (other.mesh != far.nearMesh || BatchKey(other) != BatchKey(asNear)) continue;
            far.mesh = far.nearMesh;
            break;
        }
    }
}

}  // namespace lr
