#pragma once
// One roadside environment: its ground pieces and ground colour.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace lr {

/// An environment of the road. In GameManager::listEnvironmentTemplate (scene data) the two
/// lists hold the environment's ground templates (at least one per side) and `groundColor` the
/// colour the shared ground material blends to while the environment is current. In
/// GameManager::listEnvironment the lists are the pools of ground clones of that environment,
/// in creation order, and the colour is unused (all zero).
struct EnvironmentData {
    std::vector<Handle<SceneObject>> listLeftGround;
    std::vector<Handle<SceneObject>> listRightGround;
    Color groundColor = Color::Clear();
};

}  // namespace lr
