#pragma once
// The rigid-body simulation of a scene, on Bullet.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_extension.h"
#include "platform/physics/collider.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace lr {

class Scene;
class SceneObject;
class ShapeLibrary;
enum class BodyKind;

/// Two volumes that began to touch in the last physics step, at least one of them a trigger.
/// `a` entered the world before `b`. The serials name the volumes' current stay in the world:
/// a volume that left and came back since is a different stay (see PhysicsWorld::IsCurrent).
struct TriggerOverlap {
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint32_t serialA = 0;
    uint32_t serialB = 0;
};

/// A scene's Bullet world (`scene.Extension<PhysicsWorld>()`), made on first use. Every live
/// collision volume has one body in it; the volumes add and remove themselves.
///
/// Which pairs are tested (everything else is filtered out in the broadphase):
/// - a trigger against any volume, except two volumes that are both static;
/// - a dynamic body against any volume.
/// So two static volumes never pair, trigger or not: a moving trigger needs a (kinematic)
/// RigidBody to see static scenery. Volumes of one object, and of an object and its descendants
/// that have no RigidBody of their own, never pair with each other.
///
/// The step phases are run by PhysicsSystem; game code only reads or sets gravity.
class PhysicsWorld final : public SceneExtension {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of dynamic bodies that use gravity, in units/s². Default (0, -9.81, 0).
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    /// Number of volumes in the simulation now (live, with a usable shape).
    size_t BodyCount() const;
    /// Number of volume pairs the broadphase passed on to collision tests (for benchmarks).
    size_t PairCount() const;

    // --- One physics step, in this order -------------------------------------------------
    /// Matches the bodies to their objects where game code moved them since the last step:
    /// kinematic bodies move there (and get the velocity of that move), static volumes jump
    /// there, dynamic bodies are teleported. Also rebuilds shapes whose mesh or scale changed.
    void SyncTransforms();
    /// Advances the simulation by one step of `dt` seconds.
    void Simulate(float dt);
    /// Writes the poses of awake dynamic bodies back to their objects.
    void WriteBack();
    /// Replaces `out` with the pairs that touch after the last Simulate() (contact distance
    /// <= 0, at least one a trigger) and did not touch after the step before, in a stable
    /// order. Does not allocate once the vectors have grown.
    void CollectNewOverlaps(std::vector<TriggerOverlap>& out);
    /// True while `collider` is live in the same stay in the world that `serial` names.
    bool IsCurrent(const Collider& collider, uint32_t serial) const;

    void OnSceneLoaded() override;

  private:
    friend class Collider;
    friend class RigidBody;
    using Record = Collider::BodyRecord;

    struct PairEntry {
        uint64_t key;
        Collider* a;
        Collider* b;
        uint32_t serialA;
        uint32_t serialB;
    };

    // Called by Collider and RigidBody.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Refresh(Collider& collider, bool shapeChanged = false);
    void Release(Collider& collider);
    static void RefreshBodiesOf(SceneObject& object);

    Record& RecordFor(Collider& collider);
    void Insert(Record& record, bool keepMotion);
    void TakeOut(Record& record);
    bool EnsureShape(Record& record, BodyKind kind, bool trigger);
    void ReleaseShape(Record& record);
    void Configure(Record& record, BodyKind kind, bool trigger, float mass, bool useGravity);
    bool NeedsRebuild(const Record& record) const;
    void FreeRecord(Record& record);

    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<ShapeLibrary> shapes_;

    std::vector<std::unique_ptr<Record>> records_;  // every volume that was ever live
    std::vector<Record*> live_;                     // the live ones, in no order
    std::vector<PairEntry> previous_;               // touching pairs after the last step
    std::vector<PairEntry> current_;
    uint32_t nextSerial_ = 0;
};

}  // namespace lr
