#pragma once
// What a road segment spawns on its lanes, as the segment asks for it.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// The spawning side of the game controller, as a road segment sees it: each call takes a pool
/// member, places it at world `pos` and activates it. Segments hold it by handle, handed to them by
/// the scene data, so they never reach back for the game controller themselves.
class RoadSpawner : public Behaviour {
  public:
    RoadSpawner() = default;
    RoadSpawner(const RoadSpawner& other) : Behaviour(other) {}

    /// A traffic car, then starts it moving.
    virtual void CreateCar(Vec3 pos) = 0;
    virtual void CreateMoneyPack(Vec3 pos) = 0;
    virtual void CreateHealthPack(Vec3 pos) = 0;
};

}  // namespace lr
