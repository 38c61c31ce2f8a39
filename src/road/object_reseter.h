#pragma once
// The recycler: a trigger volume behind the player's car that retires what the car has passed.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace lr {

/// The behaviour on the recycler (scene data: an object behind the player's car carrying a
/// trigger BoxCollider wide enough to touch every passed road object, and a kinematic
/// RigidBody: a volume without one is scenery, and scenery never meets scenery). While Playing it
/// keeps its Z distance to the player's car, measured at the first frame. In every state, a volume
/// entering it retires its object's parent (a segment, or scenery made of child colliders) or, for
/// a top-level object, the object itself; a retired parent tagged "Finish" has GameManager lay a
/// new segment. Its volume reaches back over its last move, so what it passed between two frames
/// is retired at any speed and frame rate (the box grows along Z when a move is longer than it).
class ObjectReseter final : public BehaviourOf<ObjectReseter> {
  public:
    /// The last parent object retired (filters further colliders of the same object).
    Handle<SceneObject> currentObject;
    /// Distance along Z to the player's car, measured at the first frame.
    float originalZDistance = 0;

    ObjectReseter() = default;
    ObjectReseter(const ObjectReseter& other) : ComponentOf(other) {}

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    /// Makes the box reach back over the last `step` units moved (object-local Z, unscaled).
    void SweepBehind(float step);
    float restDepth_ = 0;    // the box's depth as the scene made it
    float restCenterZ_ = 0;  // and its centre
};

}  // namespace lr
