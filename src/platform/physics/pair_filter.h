#pragma once
// Which volumes are tested against each other. Internal to the physics area.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/physics/body_record.h"

namespace lr {

class SceneObject;

/// The collision group bit of a volume of `kind`, trigger or not: one bit per combination.
int CollisionGroup(BodyKind kind, bool trigger);
/// The groups such a volume is tested against: everything but two static volumes, for pairs
/// with a trigger or a dynamic body in them (see PhysicsWorld).
int CollisionMask(BodyKind kind, bool trigger);

/// The object whose rigid body `o` moves with: itself or its nearest ancestor with an enabled
/// RigidBody; nullptr for scenery.
const SceneObject* BodyOwner(const SceneObject& o);

/// Broadphase filter: the group/mask test, then no pairs between volumes of one object or of
/// one moving body (an object and its descendants without a RigidBody of their own).
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace lr
