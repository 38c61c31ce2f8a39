#pragma once
// The frame system that runs the physics steps of the engine's scene.

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace lr {

class Collider;
class SceneObject;

/// Runs the scene's PhysicsWorld in the physics phase. Add it to the engine once
/// (`engine.AddSystem(physics)`); it must outlive its use by the engine.
///
/// Each fixed step (OnPhysicsStep), in order:
///   1. sync      bodies of kinematic and static volumes whose objects moved follow them
///   2. simulate  one Bullet step of `dt`
///   3. write     awake dynamic bodies' poses go back to their objects
///   4. contacts  every overlap that began in this step is delivered once to the behaviours of
///                both objects (Behaviour::OnTriggerEnter with the other volume): first to the
///                object of the volume that entered the world earlier. Handlers may deactivate,
///                move, switch or create volumes; a pair is skipped when either volume has left
///                the world since the step, and the second object's behaviours are skipped when
///                its volume left during the first delivery.
/// Routines waiting for the next physics step resume after this, run by the engine.
class PhysicsSystem final : public FrameSystem {
  public:
    void OnPhysicsStep(Engine& engine, float dt) override;

  private:
    static void Deliver(SceneObject& object, Collider& other);
    std::vector<TriggerOverlap> overlaps_;  // reused every step
};

}  // namespace lr
