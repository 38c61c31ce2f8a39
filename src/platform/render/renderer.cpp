/*
 * Makes a private material on demand, answers culling queries from the object's current pose, and
 * lists the renderer with its scene while enabled.
 */
#include "platform/render/renderer.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_holder.h"

namespace lr {

Material& Renderer::GetMaterial() {
    // Cloning and SetSharedMaterial clear ownsCopy_, so the next call copies again; with no
    // material, a default one is made.
    if (!ownsCopy_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsCopy_ = true;
    }
    return *material_;
}

Bounds Renderer::WorldBounds() const {
    // Looked up on every call, so a replaced mesh leaves no stale bounds.
    const MeshHolder* holder = Object().GetComponent<MeshHolder>();
    if (!holder || !holder->SharedMesh() || holder->SharedMesh()->VertexCount() == 0)
        return {Object().Position(), Vec3::Zero()};
    return holder->SharedMesh()->LocalBounds().Transformed(Object().LocalToWorld());
}

bool Renderer::InView(const Frustum& frustum) const {
    if (!cullLine_.set) return frustum.Intersects(WorldBounds());
    const Mat4& m = Object().LocalToWorld();
    return frustum.Intersects(m.TransformPoint(cullLine_.from), m.TransformPoint(cullLine_.to),
                              cullLine_.radius);
}

void Renderer::OnEnable() {
    GetScene().Extension<LiveList<Renderer>>().Add(this);
}
// Undoes OnEnable, as the list was given this object's raw pointer.
void Renderer::OnDisable() {
    GetScene().Extension<LiveList<Renderer>>().Remove(this);
}

}  // namespace lr
