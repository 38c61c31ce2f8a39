#pragma once
// Bakes an object's mesh pieces into one mesh.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace lr {

/// For scenery built from many small mesh pieces. The object must carry its own MeshHolder
/// (and Renderer, whose material draws the merged mesh). Nothing in the game calls
/// CombineMeshesChildrens: it is for scene builders and tools.
class MeshCombine final : public BehaviourOf<MeshCombine> {
  public:
    /// The pivot of the merged mesh (position and rotation); none = the parent's origin.
    Handle<SceneObject> centerPosition;
    /// When set, the behaviour's own object becomes `centerPosition` when it is created.
    bool autoCenterThis = true;

    explicit MeshCombine(bool autoCenter = true, SceneObject* center = nullptr)
        : centerPosition(center), autoCenterThis(autoCenter) {}

    /// Merges the meshes of this object and its active descendants into one new mesh given to
    /// this object's MeshHolder, deactivates the merged pieces (holders without a mesh stay
    /// active), reactivates this object, then moves it to the centre (vertices made relative
    /// to the centre's position, not rotated) or, without a centre, to its parent's origin with
    /// no rotation. Without its own MeshHolder it logs one line and changes nothing.
    void CombineMeshesChildrens();

  protected:
    void Awake() override;
};

}  // namespace lr
