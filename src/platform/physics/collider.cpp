/*
 * Passes a volume's life cycle and property changes on to the PhysicsWorld. Without a record the
 * setters just store their value.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lr {

Collider::~Collider() {
    if (record_) record_->world->Release(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (record_) record_->world->Refresh(*this);
}

void Collider::SetCenter(Vec3 c) {
    if (center_ == c) return;
    center_ = c;
    ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    return Object().GetComponent<RigidBody>();
}

void Collider::OnEnable() {
    // Goes through the scene, as a new volume has no record yet; the other calls use the record's
    // own world.
    GetScene().Extension<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

void Collider::ShapeChanged() {
    if (record_) record_->world->Refresh(*this, true);
}

}  // namespace lr
