#pragma once
// References into an object's own subtree that survive cloning.

#include <cstdint>
#include <optional>
#include <vector>

namespace lr {

class SceneObject;

/// The child indices leading from a root object down to one of its descendants. A behaviour
/// whose fields point into its own object's subtree records these in its copy constructor (the
/// clone's tree mirrors the original's) and resolves them against its clone at Awake, so a
/// clone points at its own children instead of the original's.
struct ChildPath {
    std::vector<uint32_t> indices;  ///< empty: the root itself

    /// The path from `root` to `target`; none when `target` is not `root` or beneath it.
    static std::optional<ChildPath> Of(const SceneObject& root, const SceneObject& target);
    /// The object the path leads to under `root`; nullptr when the tree has no such child.
    SceneObject* Resolve(const SceneObject& root) const;
};

}  // namespace lr
