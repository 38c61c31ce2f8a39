// PhysicsWorld: the fixed step (sync, simulate, write back) and the new-overlap scan.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/body_record.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"

namespace lr {

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < live_.size(); ++i) {
        Record& r = *live_[i];
        const SceneObject& o = r.collider->Object();
        // Tested before `inWorld` so that a volume left out for an unusable mesh gets another try
        // once the mesh's version changes. EnsureShape stores the version even when the build
        // fails, so a bad mesh is not retried every step.
        if (r.mesh && r.mesh->Version() != r.meshVersion) {
            TakeOut(r);
            Insert(r, true);
            continue;
        }
        if (!r.inWorld) continue;
        const uint64_t version = o.TransformVersion();
        if (version == r.syncedVersion) continue;
        // Scale is built into the shape, so a new pose alone cannot apply it. Insert also records
        // the new transform version.
        if (ShapeScale(o.LocalToWorld()) != r.scale) {
            TakeOut(r);
            Insert(r, true);
            continue;
        }
        r.syncedVersion = version;
        btRigidBody& body = *r.body;
        const btTransform pose = BodyPose(o, r.center);
        switch (r.kind) {
            case BodyKind::Kinematic:
                // Only the target: Bullet derives the body's velocity from the move.
                body.setWorldTransform(pose);
                break;
            case BodyKind::Static:
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                // The world does not refresh the boxes of sleeping bodies by itself; without this
                // call the broadphase would go on pairing the volume at its old place.
                world_->updateSingleAabb(&body);
                break;
            case BodyKind::Dynamic:
                body.setCenterOfMassTransform(pose);
                body.setInterpolationWorldTransform(pose);
                // A sleeping body would otherwise hang at its new place without falling.
                body.activate(true);
                break;
        }
    }
}

void PhysicsWorld::Simulate(float dt) {
    // With 0 substeps Bullet advances by exactly `dt`, with no internal clock or interpolation.
    if (dt > 0) world_->stepSimulation(dt, 0);
}

void PhysicsWorld::WriteBack() {
    for (Record* r : live_) {
        if (!r->inWorld || r->kind != BodyKind::Dynamic || !r->body->isActive()) continue;
        SceneObject& o = r->collider->Object();
        const btTransform& t = r->body->getWorldTransform();
        const Quat q = FromBt(t.getRotation()).Normalized();
        // The body's origin is the volume's centre, not the object's. With centre (0, 1, 0), scale
        // 2 and no rotation, a body at y = 5 puts the object at y = 3.
        const Vec3 p = FromBt(t.getOrigin()) - q * Scale(r->center, r->scale);
        o.SetPositionAndRotation(p, q);
        // Keeps the next SyncTransforms from taking this write for a move by game code.
        r->syncedVersion = o.TransformVersion();
    }
}

void PhysicsWorld::CollectNewOverlaps(std::vector<TriggerOverlap>& out) {
    out.clear();
    current_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
        if (!a || !b || !a->record_ || !b->record_) continue;
        if (!a->record_->trigger && !b->record_->trigger) continue;
        bool touching = false;
        // A manifold can hold points that are still a small gap apart; those do not count.
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= 0;
        if (!touching) continue;
        // Gives a pair one key whichever body Bullet lists first: serials 7 and 3 become a = 3, b
        // = 7.
        if (a->record_->serial > b->record_->serial) std::swap(a, b);
        const uint32_t sa = a->record_->serial, sb = b->record_->serial;
        current_.push_back({(uint64_t{sa} << 32) | sb, a, b, sa, sb});
    }
    std::sort(current_.begin(), current_.end(),
              [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
    // Both lists are sorted by key, so one forward pass suffices. With (3,7), (5,6) before and
    // (3,7), (4,9) now, only (4,9) is reported.
    size_t j = 0;
    for (const PairEntry& e : current_) {
        while (j < previous_.size() && previous_[j].key < e.key) ++j;
        if (j < previous_.size() && previous_[j].key == e.key) continue;
        out.push_back({e.a, e.b, e.serialA, e.serialB});
    }
    // Swapping keeps both buffers' capacity.
    previous_.swap(current_);
}

bool PhysicsWorld::IsCurrent(const Collider& collider, uint32_t serial) const {
    const Record* r = collider.record_;
    return r && r->live && r->serial == serial;
}

void PhysicsWorld::OnSceneLoaded() {
    // Pairs still touching after a load are reported as new.
    previous_.clear();
}

}  // namespace lr
