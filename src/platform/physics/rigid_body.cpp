/*
 * Passes a component's mass, mode and gravity settings to the physics world, and its velocities
 * and impulses straight to the Bullet body. A changed setting is stored first, because
 * RefreshBodiesOf is given just the object; enabling and disabling make the same call. The body is
 * looked up afresh for each access, so no Bullet pointer is kept between calls.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/scene_object.h"
#include "platform/physics/body_record.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// The Bullet body this rigid body drives: that of the object's first volume, when in the world.
btRigidBody* BodyOf(const RigidBody& rb) {
    const Collider* c = rb.Object().GetComponent<Collider>();
    const Collider::BodyRecord* r = c ? c->Record() : nullptr;
    return r && r->inWorld ? r->body.get() : nullptr;
}

// Same lookup, limited to records of kind Dynamic. The impulse calls and velocity setters use it
// and so do nothing on a kinematic body; the getters use BodyOf and read both kinds.
btRigidBody* DynamicBodyOf(const RigidBody& rb) {
    const Collider* c = rb.Object().GetComponent<Collider>();
    const Collider::BodyRecord* r = c ? c->Record() : nullptr;
    return r && r->inWorld && r->kind == BodyKind::Dynamic ? r->body.get() : nullptr;
}

}  // namespace

void RigidBody::SetMass(float mass) {
    // Negated so that NaN is refused too.
    if (!(mass > 0)) {
        Logf("rigid body on '%s': mass %g ignored (must be above 0)", Object().Name().c_str(),
             mass);
        return;
    }
    if (mass_ == mass) return;
    mass_ = mass;
    PhysicsWorld::RefreshBodiesOf(Object());
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    PhysicsWorld::RefreshBodiesOf(Object());
}

void RigidBody::SetUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    PhysicsWorld::RefreshBodiesOf(Object());
}

void RigidBody::AddImpulseAtPosition(Vec3 impulse, Vec3 point) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    // Bullet lets resting bodies sleep, and an impulse alone does not wake them.
    body->activate(true);
    // Bullet wants the offset from the centre of mass: centre (1, 0, 0) and point (1, 2, 0) give
    // (0, 2, 0), so impulse (3, 0, 0) also adds angular impulse (0, 0, -6).
    body->applyImpulse(ToBt(impulse), ToBt(point) - body->getCenterOfMassPosition());
}

void RigidBody::AddAngularImpulse(Vec3 impulse) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    body->activate(true);
    body->applyTorqueImpulse(ToBt(impulse));
}

Vec3 RigidBody::Velocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getLinearVelocity()) : Vec3{};
}

void RigidBody::SetVelocity(Vec3 v) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    body->activate(true);
    body->setLinearVelocity(ToBt(v));
}

Vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getAngularVelocity()) : Vec3{};
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    body->activate(true);
    body->setAngularVelocity(ToBt(w));
}

void RigidBody::OnEnable() {
    PhysicsWorld::RefreshBodiesOf(Object());
}

void RigidBody::OnDisable() {
    PhysicsWorld::RefreshBodiesOf(Object());
}

}  // namespace lr
