#pragma once
// Pools of scene objects: the first free member of a list, else a clone of a template.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace lr {

/// Takes members from lists of pooled objects. A member is free while its object is inactive in
/// the hierarchy; nothing is ever returned to the pool explicitly (deactivating a member frees it).
/// A list holds handles to scene objects or to one component type on them (`T`), in creation
/// order. When no member is free, the pool clones a template under an inactive staging object
/// beneath its owner, so the clone's lifecycle, physics volumes and routines start only when its
/// taker activates it; the clone is then moved to the top level, inactive, at the world origin.
/// The staging object is made on first use and held by handle (made again if it is destroyed).
class ObjectPool {
  public:
    /// Name of the inactive staging object made beneath the owner.
    static constexpr const char* kStagingName = "Pool staging (inactive)";

    ObjectPool() = default;
    /// A copy (a cloned owner's) makes its own staging object.
    ObjectPool(const ObjectPool&) {}
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The oldest member of `members` whose object is not active in the hierarchy, or nullptr.
    template <class T>
    static T* FirstFree(const std::vector<Handle<T>>& members) {
        for (const Handle<T>& member : members)
            if (T* m = member.Get(); m && !ObjectOf(*m).ActiveInHierarchy()) return m;
        return nullptr;
    }

    /// The first free member of `members`; else a clone of the template `pick()` returns (called
    /// only then; nullptr = nothing to clone), appended to `members`. A clone that carries no `T`
    /// logs one line, stays out of the list and gives nullptr. The result is inactive.
    template <class T, class Pick>
    T* Take(std::vector<Handle<T>>& members, SceneObject& owner, Pick&& pick) {
        if (T* free = FirstFree(members)) return free;
        const SceneObject* original = pick();
        if (!original) return nullptr;
        SceneObject& clone = CloneInactive(*original, owner);
        T* member = MemberOf<T>(clone);
        if (!member) return nullptr;
        members.emplace_back(member);
        return member;
    }

    /// A clone of `original`, inactive, at the top level at the world origin with no rotation,
    /// cloned beneath the staging object under `owner`.
    SceneObject& CloneInactive(const SceneObject& original, SceneObject& owner);

  private:
    static SceneObject& ObjectOf(SceneObject& object) { return object; }
    static SceneObject& ObjectOf(Component& component) { return component.Object(); }
    template <class T>
    static T* MemberOf(SceneObject& clone) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return &clone;
        } else {
            T* member = clone.GetComponent<T>();
            if (!member) LogMissingMember(clone);
            return member;
        }
    }
    static void LogMissingMember(const SceneObject& clone);

    Handle<SceneObject> staging_;
};

}  // namespace lr
