#pragma once
// Collision volumes. A volume with a trigger flag reports overlaps instead of colliding.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace lr {

class RigidBody;
class PhysicsWorld;

/// Base of the collision volumes. A volume without a RigidBody on its object is static
/// (it never moves in the simulation, but follows its object's transform when that changes),
/// unless an ancestor has an enabled RigidBody: then it rides along as a kinematic part of
/// that body (it meets scenery like any moving volume, never the body's own volumes).
/// Trigger contacts go to the behaviours of both objects once per new overlap
/// (Behaviour::OnTriggerEnter), whichever of the two is the trigger. The volume is in the
/// world while it is live (object active, component enabled); leaving and re-entering puts it
/// back at the object's current pose, with no contact for the time it was away, and an overlap
/// it is still in counts as new again.
/// Two static volumes never meet, triggers or not: a trigger that game code moves around and
/// that must see scenery needs a kinematic RigidBody. Volumes of one object, or of an object
/// and descendants without a RigidBody of their own, never meet each other. The volume's
/// centre, size and the object's world scale shape it; changes apply at once.
class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), center_(o.center_) {}
    ~Collider() override;

    /// True when the volume reports overlaps instead of colliding. May change at run time,
    /// also from a contact handler; the body keeps its pose.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the volume's centre in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 c);
    /// World-space bounding box of the volume at the object's current pose.
    virtual Bounds WorldBounds() const = 0;
    /// The rigid body on the same object, or nullptr (static volume).
    RigidBody* AttachedRigidBody() const;

    /// Engine-internal: the physics world's record for this volume (opaque).
    struct BodyRecord;
    BodyRecord* Record() const { return record_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Rebuilds the volume in the world after a shape change (when live).
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_;
    BodyRecord* record_ = nullptr;  // owned by the PhysicsWorld
};

}  // namespace lr
