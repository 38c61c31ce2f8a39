#pragma once
// A road segment as the game controller lays it.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

/// The behaviour on a road segment root, as the game controller pools, lays and fills it. The
/// road's segment behaviour implements it, so the game controller needs nothing of the road.
class RoadSegment : public Behaviour {
  public:
    RoadSegment() = default;
    RoadSegment(const RoadSegment& other) : Behaviour(other) {}

    /// Populates the segment from its lanes: `carNumber` traffic cars on distinct lanes, then a
    /// money pack with chance `coinFrequency` and a health pack with chance `healthFrequency` on
    /// further free lanes. Call after the segment is placed and active.
    virtual void CreateObjects(int carNumber, float coinFrequency, float healthFrequency) = 0;
    /// The segment's lane anchors, one per lane, in lane order (a handle may be empty).
    virtual const std::vector<Handle<SceneObject>>& Lanes() const = 0;
};

}  // namespace lr
