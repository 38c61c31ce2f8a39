#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body_record.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_library.h"
#include "platform/render/mesh.h"
#include "platform/system/log.h"

namespace lr {
namespace {

BodyKind DesiredKind(const Collider& c) {
    const SceneObject* owner = BodyOwner(c.Object());
    if (!owner) return BodyKind::Static;
    // Volumes of a descendant move with the ancestor's body, whatever it is.
    if (owner != &c.Object()) return BodyKind::Kinematic;
    if (owner->GetComponent<RigidBody>()->IsKinematic()) return BodyKind::Kinematic;
    // The body is simulated as one volume: further volumes on the object ride along with it.
    return c.Object().GetComponent<Collider>() == &c ? BodyKind::Dynamic : BodyKind::Kinematic;
}

std::unique_ptr<btBroadphaseInterface> MakeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Stretch moving boxes half their size ahead along their motion, so a car driving through
    // the world refits its box every few steps instead of every step (measured: about a third
    // of the physics time with a hundred moving triggers). Overlaps are decided by the contact
    // tests, so this only changes how early pairs are looked at.
    broadphase->setVelocityPrediction(0.5f);
    return broadphase;
}

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, 4 MB
// made up front; a road has a few dozen touching pairs at a time. Past the pools Bullet
// allocates (and reuses) more, so a pile-up still works.
std::unique_ptr<btCollisionConfiguration> MakeCollisionConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene&)
    : config_(MakeCollisionConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(MakeBroadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      shapes_(std::make_unique<ShapeLibrary>()) {
    world_->setGravity(ToBt(gravity_));
    // Static volumes sleep; their boxes are refreshed only when game code moves them.
    world_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& r : records_) {
        TakeOut(*r);
        r->body.reset();
        ReleaseShape(*r);
        if (r->collider) r->collider->record_ = nullptr;
    }
    records_.clear();
    live_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    filter_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (Record* r : live_) {
        if (!r->inWorld || r->kind != BodyKind::Dynamic || !r->useGravity) continue;
        r->body->setGravity(ToBt(gravity));
        r->body->activate(true);
    }
}

size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(world_->getNumCollisionObjects());
}

size_t PhysicsWorld::PairCount() const {
    return static_cast<size_t>(broadphase_->getOverlappingPairCache()->getNumOverlappingPairs());
}

// --- Volumes entering and leaving ----------------------------------------------------------

Collider::BodyRecord& PhysicsWorld::RecordFor(Collider& collider) {
    if (collider.record_) return *collider.record_;
    auto record = std::make_unique<Record>();
    record->world = this;
    record->collider = &collider;
    record->ownerIndex = records_.size();
    collider.record_ = record.get();
    records_.push_back(std::move(record));
    return *collider.record_;
}

void PhysicsWorld::Add(Collider& collider) {
    Record& r = RecordFor(collider);
    if (r.live) return;
    r.live = true;
    // A new stay: overlaps it had before it left count as new again.
    r.serial = ++nextSerial_;
    r.liveIndex = live_.size();
    live_.push_back(&r);
    Insert(r, false);
}

void PhysicsWorld::Remove(Collider& collider) {
    Record* r = collider.record_;
    if (!r || !r->live) return;
    TakeOut(*r);
    r->live = false;
    Record* last = live_.back();
    live_[r->liveIndex] = last;
    last->liveIndex = r->liveIndex;
    live_.pop_back();
}

void PhysicsWorld::Refresh(Collider& collider, bool shapeChanged) {
    Record* r = collider.record_;
    if (!r) return;
    if (!r->live) {
        // Let go of a mesh shape the volume no longer uses; it is rebuilt when it comes back.
        if (shapeChanged) ReleaseShape(*r);
        return;
    }
    if (!shapeChanged && r->inWorld && !NeedsRebuild(*r)) return;
    TakeOut(*r);
    Insert(*r, true);
}

void PhysicsWorld::Release(Collider& collider) {
    Record* r = collider.record_;
    if (!r) return;
    Remove(collider);
    FreeRecord(*r);
}

void PhysicsWorld::RefreshBodiesOf(SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(&object.ComponentAt(i)); c && c->record_)
            c->record_->world->Refresh(*c);
    // Volumes of descendants ride along with this body, or stop doing so.
    for (size_t i = 0; i < object.ChildCount(); ++i) RefreshBodiesOf(object.Child(i));
}

void PhysicsWorld::FreeRecord(Record& r) {
    TakeOut(r);
    r.body.reset();
    ReleaseShape(r);
    if (r.collider) r.collider->record_ = nullptr;
    size_t index = r.ownerIndex;
    assert(index < records_.size() && records_[index].get() == &r);
    if (index + 1 != records_.size()) {
        records_[index] = std::move(records_.back());
        records_[index]->ownerIndex = index;
    }
    records_.pop_back();
}

bool PhysicsWorld::NeedsRebuild(const Record& r) const {
    const Collider& c = *r.collider;
    BodyKind kind = DesiredKind(c);
    if (kind != r.kind || c.IsTrigger() != r.trigger || c.Center() != r.center) return true;
    if (kind == BodyKind::Dynamic) {
        const RigidBody* rb = c.AttachedRigidBody();
        if (rb->Mass() != r.mass || rb->UseGravity() != r.useGravity) return true;
    }
    return false;
}

void PhysicsWorld::TakeOut(Record& r) {
    if (!r.inWorld) return;
    world_->removeRigidBody(r.body.get());
    r.inWorld = false;
}

void PhysicsWorld::Insert(Record& r, bool keepMotion) {
    assert(!r.inWorld);
    Collider& c = *r.collider;
    const BodyKind kind = DesiredKind(c);
    const bool trigger = c.IsTrigger();
    if (!EnsureShape(r, kind, trigger)) return;
    // A dynamic body rebuilt as dynamic (new shape or mass) keeps moving; any other switch
    // starts at rest.
    keepMotion = keepMotion && r.body && r.kind == BodyKind::Dynamic && kind == BodyKind::Dynamic;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (keepMotion) {
        linear = r.body->getLinearVelocity();
        angular = r.body->getAngularVelocity();
    }
    const RigidBody* rb = c.AttachedRigidBody();
    Configure(r, kind, trigger, rb ? rb->Mass() : 1.0f, rb ? rb->UseGravity() : true);

    const SceneObject& o = c.Object();
    r.center = c.Center();
    btRigidBody& body = *r.body;
    btTransform pose = BodyPose(o, r.center);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationAngularVelocity(angular);
    body.clearForces();
    world_->addRigidBody(&body, CollisionGroup(kind, trigger), CollisionMask(kind, trigger));
    r.inWorld = true;
    r.syncedVersion = o.TransformVersion();
}

bool PhysicsWorld::EnsureShape(Record& r, BodyKind kind, bool trigger) {
    assert(!r.inWorld);
    Collider& c = *r.collider;
    const Vec3 scale = ShapeScale(c.Object().LocalToWorld());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        if (r.shape && !r.meshShape && r.boxSize == box->Size() && r.scale == scale) return true;
        ReleaseShape(r);
        r.ownShape = MakeBoxShape(Scale(box->Size(), scale));
        r.shape = r.ownShape.get();
        r.boxSize = box->Size();
        r.scale = scale;
        return true;
    }
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(&c);
    if (!meshCollider) return false;
    const Mesh* mesh = meshCollider->SharedMesh().get();
    // Bullet has no test between two triangle meshes, and moving ones collide poorly: anything
    // that moves or reports overlaps uses the hull.
    const bool hull = trigger || kind != BodyKind::Static;
    if (r.shape && r.mesh == mesh && mesh && r.meshVersion == mesh->Version() && r.hull == hull &&
        r.scale == scale)
        return true;
    ReleaseShape(r);
    if (!mesh) {
        Logf("mesh collider on '%s' has no mesh; left out of the simulation",
             c.Object().Name().c_str());
        return false;
    }
    // Remember what was tried so a failed build is retried only when the mesh changes.
    r.mesh = mesh;
    r.meshVersion = mesh->Version();
    r.hull = hull;
    r.scale = scale;
    SharedMeshShape* shared = shapes_->Acquire(*mesh, hull, scale);
    if (!shared) {
        Logf("mesh collider on '%s': mesh '%s' has no usable %s; left out of the simulation",
             c.Object().Name().c_str(), mesh->name.c_str(), hull ? "points" : "triangles");
        return false;
    }
    r.meshShape = shared;
    if (hull) {
        r.shape = shared->shape.get();
    } else {
        auto* tree = static_cast<btBvhTriangleMeshShape*>(shared->shape.get());
        r.ownShape = std::make_unique<btScaledBvhTriangleMeshShape>(tree, ToBt(scale));
        r.shape = r.ownShape.get();
    }
    return true;
}

void PhysicsWorld::ReleaseShape(Record& r) {
    assert(!r.inWorld);
    r.ownShape.reset();
    shapes_->Release(r.meshShape);
    r.meshShape = nullptr;
    r.shape = nullptr;
    r.mesh = nullptr;
    r.meshVersion = 0;
}

void PhysicsWorld::Configure(Record& r, BodyKind kind, bool trigger, float mass, bool useGravity) {
    if (!r.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape);
        info.m_angularDamping = 0.05f;
        r.body = std::make_unique<btRigidBody>(info);
        r.body->setUserPointer(r.collider);
    }
    r.kind = kind;
    r.trigger = trigger;
    r.mass = mass;
    r.useGravity = useGravity;
    btRigidBody& body = *r.body;
    body.setCollisionShape(r.shape);
    if (kind == BodyKind::Dynamic) {
        if (!(mass > 0)) {
            Logf("rigid body on '%s' has mass %g; simulated with mass 1",
                 r.collider->Object().Name().c_str(), mass);
            mass = 1.0f;
        }
        btVector3 inertia(0, 0, 0);
        r.shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    } else {
        body.setMassProps(0, btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();

    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.forceActivationState(kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);

    const bool gravity = kind == BodyKind::Dynamic && useGravity;
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!gravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    body.setGravity(gravity ? ToBt(gravity_) : btVector3(0, 0, 0));

    if (kind == BodyKind::Dynamic) {
        // Thrown bodies must not pass through a thin road in one step.
        btVector3 lo, hi;
        r.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float radius = std::min({half.x(), half.y(), half.z()});
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

}  // namespace lr
