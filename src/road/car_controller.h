#pragma once
// A traffic car: parked until the player comes near, then driving; thrown and burning on a hit.

#include <limits>
#include <string>

#include "core/road_car.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

class MeshCollider;
class Renderer;
class RigidBody;

/// The behaviour on every traffic car (pooled by GameManager). Each time it is taken from the
/// pool it comes back as new: no burning effect, its own colour and texture, parked. Scene data:
/// the car object carries a RigidBody (kinematic, with a positive mass), a MeshCollider that is a
/// trigger, a Renderer with one material and the tag "NPCcar"; it has no children of its own (its
/// only child is ever the burning effect attached after a hit). The scene needs a main camera (the
/// follow camera) for the hit shake and the off-screen test during Revive.
class CarController final : public ComponentOf<CarController, RoadCar> {
  public:
    float minDamage = 5;   ///< lowest damage dealt to the player (scene data)
    float maxDamage = 10;  ///< highest damage dealt to the player (scene data)
    /// Name of the child whose particle effect bursts at a hit with the player (scene data;
    /// no such child, no burst).
    std::string impactBurstName = "ImpactBurst";
    /// Fastest a hit car rises, in units per second, checked every frame (scene data; no limit
    /// unless set). The throw grows with the player's speed, a push from below doubles its
    /// rise, and the player's car keeps driving into it for a few steps: unlimited, a car can
    /// fly out of the top of the picture and hang at the screen's edge, over the timer, near
    /// the top of its arc.
    float maxThrowRise = std::numeric_limits<float>::infinity();

    // Looked up on the car at its first reset (or first hit, if that comes first). They are
    // components of the car's own object, so they live exactly as long as this behaviour.
    RigidBody* rigid = nullptr;
    MeshCollider* meshCollider = nullptr;
    Renderer* render = nullptr;
    TextureRef mainTexture;                ///< the material's texture at the first activation
    Color originalColor = Color::White();  ///< the material's colour at the first activation
    /// True from the player's hit until the next reset: no driving, no further hits.
    bool isImpact = false;

    CarController() = default;
    /// Clones keep the tuning only; component lookups and recorded colours start afresh.
    CarController(const CarController& other);

    /// Starts Moving(speed, minDistance): parked until the player's car is within
    /// `minDistance` units, then driving along world +Z at `speed` units per second.
    void StartMoving(float speed, float minDistance) override;
    bool IsImpact() const override { return isImpact; }
    /// Retires the car: hands a burning effect attached to it back to its pool, then
    /// deactivates the car (which stops its routines).
    void DisableObject();

    /// The running Moving routine's last measured distance to the player's car.
    float Distance() const { return distance_; }

  protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Reset();
    Routine Moving(float speed, float minDistance);
    Routine HandleImpact(Handle<SceneObject> player);
    Routine Flashing();
    /// Finds the components once, recording the material's colour and texture.
    void LookUpComponents();
    /// Hands a burning effect attached to the car back to its pool (detached, deactivated): the
    /// first child that is not the car's own impact burst.
    void ReleaseBurningEffect();
    /// The recorded colour and texture, a trigger volume and a kinematic body again.
    void RestoreAsNew();
    float DistanceToPlayer() const;
    /// Plays the impact burst where the car's body meets `player`: the point of the car's
    /// box nearest the player's car, at the burst's own height. From the car's centre a long
    /// car (a bus, a truck) hid the flash behind its own body.
    void PlayImpactBurst(const SceneObject& player);

    float distance_ = 0;
    bool hitSinceEnabled_ = false;
};

}  // namespace lr
