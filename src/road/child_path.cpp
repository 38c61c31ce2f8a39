/*
 * Records where a descendant sits as a list of sibling positions, then follows such a list down
 * from another root, so it works on any tree with the same child order.
 */
#include "road/child_path.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace lr {

std::optional<ChildPath> ChildPath::Of(const SceneObject& root, const SceneObject& target) {
    ChildPath path;
    const SceneObject* at = &target;
    // Climbing yields the deepest index first, hence the reverse below; a target equal to the root
    // leaves the list empty.
    while (at != &root) {
        const SceneObject* parent = at->Parent();
        if (!parent) return std::nullopt;
        const auto& siblings = parent->Children();
        auto it = std::find(siblings.begin(), siblings.end(), at);
        path.indices.push_back(static_cast<uint32_t>(it - siblings.begin()));
        at = parent;
    }
    std::reverse(path.indices.begin(), path.indices.end());
    return path;
}

SceneObject* ChildPath::Resolve(const SceneObject& root) const {
    const SceneObject* at = &root;
    for (uint32_t i : indices) {
        if (i >= at->ChildCount()) return nullptr;
        at = &at->Child(i);
    }
    return const_cast<SceneObject*>(at);
}

}  // namespace lr
