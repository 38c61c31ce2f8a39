/*
 * Makes pool clones beneath a cached inactive child of the owner, then detaches them with their
 * own active flag off.
 */
#include "platform/core/object_pool.h"

#include "platform/core/scene.h"
#include "platform/system/log.h"

namespace lr {

SceneObject& ObjectPool::CloneInactive(const SceneObject& original, SceneObject& owner) {
    SceneObject* staging = staging_.Get();
    if (!staging || staging->Parent() != &owner) {
        staging = &owner.GetScene().CreateObject(kStagingName, &owner);
        staging->SetActive(false);
        staging_ = staging;
    }
    SceneObject& clone = owner.GetScene().Instantiate(original, staging);
    // Must precede the move to the top level, where no inactive parent would hold the clone back
    // any more.
    clone.SetActive(false);
    clone.SetParent(nullptr, false);
    clone.SetPositionAndRotation(Vec3{}, Quat::Identity());
    return clone;
}

void ObjectPool::LogMissingMember(const SceneObject& clone) {
    Logf("ObjectPool: a clone of '%s' lacks the pooled component; it is left unused",
         clone.Name().c_str());
}

}  // namespace lr
