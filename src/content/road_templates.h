#pragma once
// Templates of everything the game controller pools on and beside the road: the segment, the
// ground pieces of every environment, the lamps, the pickups, the traffic cars and the two
// pooled effects.

#include <vector>

#include "content/gameplay_assets.h"
#include "core/environment_data.h"
#include "platform/core/scene.h"

namespace lr {

class ParticleEffect;

struct RoadTemplates {
    SceneObject* segment = nullptr;
    SceneObject* leftLamp = nullptr;
    SceneObject* rightLamp = nullptr;
    SceneObject* moneyPack = nullptr;
    SceneObject* healthPack = nullptr;
    ParticleEffect* carBurning = nullptr;
    ParticleEffect* moneyBurst = nullptr;
    std::vector<SceneObject*> traffic;
    /// One per environment, in rotation order, with its ground templates and colour.
    std::vector<EnvironmentData> environments;
};

/// Builds every road template into `scene`.
RoadTemplates BuildRoadTemplates(Scene& scene, const GameplayAssets& assets);

/// A road segment (template): root tagged "Finish" with a PathController; children: the road
/// surface (first child, its renderer gives the segment size; a solid box for thrown cars),
/// the two guard rails on objects tagged "LeftWall" / "RightWall" with trigger volumes, and the
/// four lane anchors at the lane centres, each drawing its lane's wear strips (the first
/// anchor's renderer is a segment long).
SceneObject& BuildRoadSegmentTemplate(Scene& scene, const GameplayAssets& assets);

}  // namespace lr
