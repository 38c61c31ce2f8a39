#include "platform/physics/pair_filter.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"

namespace lr {
namespace {

bool Pairs(BodyKind ka, bool ta, BodyKind kb, bool tb) {
    // Scenery never tests against scenery: that is most of the pairs and none of the events.
    if (ka == BodyKind::Static && kb == BodyKind::Static) return false;
    return ta || tb || ka == BodyKind::Dynamic || kb == BodyKind::Dynamic;
}

const SceneObject& Root(const SceneObject& o) {
    const SceneObject* r = &o;
    while (r->Parent()) r = r->Parent();
    return *r;
}

const Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const Collider*>(object->getUserPointer()) : nullptr;
}

}  // namespace

const SceneObject* BodyOwner(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (const RigidBody* rb = p->GetComponent<RigidBody>(); rb && rb->Enabled()) return p;
    return nullptr;
}

int CollisionGroup(BodyKind kind, bool trigger) {
    return 1 << (static_cast<int>(kind) * 2 + (trigger ? 1 : 0));
}

int CollisionMask(BodyKind kind, bool trigger) {
    int mask = 0;
    for (BodyKind other : {BodyKind::Static, BodyKind::Kinematic, BodyKind::Dynamic})
        for (bool otherTrigger : {false, true})
            if (Pairs(kind, trigger, other, otherTrigger))
                mask |= CollisionGroup(other, otherTrigger);
    return mask;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const Collider* a = ColliderOf(p0);
    const Collider* b = ColliderOf(p1);
    if (!a || !b) return true;
    const SceneObject& oa = a->Object();
    const SceneObject& ob = b->Object();
    if (&oa == &ob) return false;
    // Called for every overlapping box of a moving volume each time it is refitted: look
    // for a shared body only within one hierarchy.
    if (&Root(oa) != &Root(ob)) return true;
    const SceneObject* owner = BodyOwner(oa);
    return !owner || owner != BodyOwner(ob);
}

}  // namespace lr
