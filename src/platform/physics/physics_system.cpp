#include "platform/physics/physics_system.h"

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace lr {

void PhysicsSystem::OnPhysicsStep(Engine& engine, float dt) {
    PhysicsWorld& world = engine.GetScene().Extension<PhysicsWorld>();
    world.SyncTransforms();
    world.Simulate(dt);
    world.WriteBack();
    // The list is ours until the next step: handlers that add, remove or rebuild volumes
    // cannot disturb it.
    world.CollectNewOverlaps(overlaps_);
    for (const TriggerOverlap& o : overlaps_) {
        if (!world.IsCurrent(*o.a, o.serialA) || !world.IsCurrent(*o.b, o.serialB)) continue;
        Deliver(o.a->Object(), *o.b);
        // The first side may have retired itself; the second still hears of the contact.
        if (world.IsCurrent(*o.b, o.serialB)) Deliver(o.b->Object(), *o.a);
    }
}

void PhysicsSystem::Deliver(SceneObject& object, Collider& other) {
    // Handlers may add components; those added now do not hear of this contact.
    const size_t count = object.ComponentCount();
    for (size_t i = 0; i < count && i < object.ComponentCount(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(&object.ComponentAt(i)))
            b->DeliverTriggerEnter(other);
}

}  // namespace lr
