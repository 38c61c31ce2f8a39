#pragma once
// A traffic car as the game controller sets it going.

#include "platform/core/behaviour.h"

namespace lr {

/// The behaviour on a traffic car, as the game controller pools and starts it. The road's car
/// behaviour implements it, so the game controller needs nothing of the road.
class RoadCar : public Behaviour {
  public:
    RoadCar() = default;
    RoadCar(const RoadCar& other) : Behaviour(other) {}

    /// Starts driving at `speed` units per second once the player is within `minDistance`.
    virtual void StartMoving(float speed, float minDistance) = 0;
    /// True from a hit by the player until the car is reset: it is flying off the road and
    /// no longer in the way.
    virtual bool IsImpact() const = 0;
};

}  // namespace lr
