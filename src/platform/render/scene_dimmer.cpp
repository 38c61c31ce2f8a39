/*
 * Enters the dimmer in its scene's live list on enable and takes it out on disable.
 */
#include "platform/render/scene_dimmer.h"

#include "platform/core/scene.h"
#include "platform/core/scene_extension.h"

namespace lr {

void SceneDimmer::OnEnable() {
    GetScene().Extension<LiveList<SceneDimmer>>().Add(this);
}

void SceneDimmer::OnDisable() {
    GetScene().Extension<LiveList<SceneDimmer>>().Remove(this);
}

}  // namespace lr
