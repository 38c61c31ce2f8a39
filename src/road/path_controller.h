#pragma once
// A road segment: its lanes, its population with traffic and pickups, its own retirement.

#include <optional>
#include <vector>

#include "core/road_segment.h"
#include "core/road_spawner.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace lr {

/// The behaviour on every road segment root. Scene data: the segment root is tagged "Finish"
/// (the recycler lays a new segment for it), its first child carries the road surface Renderer
/// (GameManager measures the segment from it), and `paths` lists the lane anchors, each at the
/// centre of one lane; the first anchor carries a Renderer as long as the segment (the length
/// along Z of its world bounds sets how far cars stand from their anchors). A clone's anchors are
/// its own children, as the scene's cloning points them there. A collider on
/// the root that touches a volume tagged "Respawn" retires the segment (the two volumes meet
/// only if one is a trigger and one moves, i.e. carries a RigidBody).
class PathController final : public ComponentOf<PathController, RoadSegment> {
  public:
    /// Lane anchors (scene data), one per lane, in lane order.
    std::vector<Handle<SceneObject>> paths;
    /// What the segment spawns on its lanes (scene data: the game controller); none = nothing
    /// is placed.
    Handle<RoadSpawner> spawner;
    /// During a population: the world positions of the lanes still free.
    std::vector<Vec3> listPos;

    PathController() = default;
    /// Clones keep the anchors, not the population state.
    PathController(const PathController& other);

    /// Populates the segment from its anchors' current positions: `carNumber` traffic cars on
    /// distinct lanes, then a money pack with chance `coinFrequency` and a health pack with
    /// chance `healthFrequency` on further free lanes, one object per frame (the first at once),
    /// through `spawner`. Call after the segment is placed and active. A step that
    /// finds no free lane places nothing.
    void CreateObjects(int carNumber, float coinFrequency, float healthFrequency) override;
    const std::vector<Handle<SceneObject>>& Lanes() const override { return paths; }

  protected:
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine CreatingObjects(int carNumber, float coinFrequency, float healthFrequency);
    /// The lane position drawn at random, removed from listPos; none when no lane is free.
    std::optional<Vec3> TakeLane();
};

}  // namespace lr
