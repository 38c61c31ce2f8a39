/*
 * Collects the mesh holders under an object, bakes their meshes in world space into one new mesh,
 * and then shifts that mesh to its pivot. Matrices are read before the object moves, since the
 * merge depends on where the pieces stood.
 */
#include "platform/render/mesh_combine.h"

#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/mesh_holder.h"
#include "platform/system/log.h"

namespace lr {

void MeshCombine::Awake() {
    if (autoCenterThis) centerPosition = &Object();
}

void MeshCombine::CombineMeshesChildrens() {
    SceneObject& self = Object();
    MeshHolder* ownHolder = self.GetComponent<MeshHolder>();
    if (!ownHolder) {
        Logf("MeshCombine: %s has no mesh holder to receive the merged mesh", self.Name().c_str());
        return;
    }
    auto merged = std::make_shared<Mesh>();
    merged->name = self.Name() + " (combined)";

    std::vector<MeshHolder*> holders;
    self.GetComponentsInChildren(holders, false);
    // One entry per holder; those without a mesh keep a null pointer, which MergeMeshes skips.
    std::vector<MeshMergeEntry> entries(holders.size());
    // The sources stay referenced until the merge: this object's own old mesh is among them.
    std::vector<MeshRef> sources;
    sources.reserve(holders.size());
    for (size_t i = 0; i < holders.size(); ++i) {
        const MeshRef& mesh = holders[i]->SharedMesh();
        if (!mesh) continue;
        sources.push_back(mesh);
        entries[i].mesh = mesh.get();
        entries[i].transform = holders[i]->Object().LocalToWorld();
        holders[i]->Object().SetActive(false);
    }
    ownHolder->SetSharedMesh(merged);
    MergeMeshes(entries, *merged);
    // The loop also switched off this object if its holder had a mesh.
    self.SetActive(true);

    if (SceneObject* center = centerPosition.Get()) {
        const Vec3 pivot = center->Position();
        self.SetPositionAndRotation(pivot, center->Rotation());
        // Vertices() returns a copy, so the shifted positions must be handed back through
        // SetVertices, which also marks the mesh changed.
        std::vector<Vec3> vertices = merged->Vertices();
        for (Vec3& v : vertices) v -= pivot;
        merged->SetVertices(std::move(vertices));
    } else {
        self.SetLocalPosition({});
        self.SetLocalRotation(Quat::Identity());
    }
}

}  // namespace lr
