#pragma once
// The physics world's record of one collision volume. Internal to the physics area: it pulls in
// Bullet, so only the area's own sources include it.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace lr {

class Mesh;
class PhysicsWorld;
struct SharedMeshShape;

/// How a volume takes part in the simulation.
enum class BodyKind {
    Static,     ///< no RigidBody: never simulated, follows its object when game code moves it
    Kinematic,  ///< kinematic RigidBody: follows its object, pushes dynamic bodies
    Dynamic,    ///< simulated; its pose is written back to the object
};

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// The object's world scale, rounded so that clones at the same scale share mesh shapes
// whatever their rotation, and never zero (Bullet shapes cannot be flat to nothing).
inline Vec3 ShapeScale(const Mat4& m) {
    auto axis = [&](int c) {
        float len = Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.Length();
        return std::max(std::round(len * 10000.0f) / 10000.0f, 1e-4f);
    };
    return {axis(0), axis(1), axis(2)};
}

// The body's origin is the volume's centre; its rotation is the object's.
inline btTransform BodyPose(const SceneObject& o, Vec3 center) {
    return btTransform(ToBt(o.Rotation()), ToBt(o.LocalToWorld().TransformPoint(center)));
}

/// One volume's Bullet body and the inputs it was built from. Owned by the PhysicsWorld from
/// the volume's first time live until the volume is destroyed; kept while the volume is away
/// so that pooled objects re-enter without rebuilding anything.
struct Collider::BodyRecord {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;

    std::unique_ptr<btRigidBody> body;           ///< made at the first insertion
    std::unique_ptr<btCollisionShape> ownShape;  ///< a box, or a scaled view of a shared mesh
    SharedMeshShape* meshShape = nullptr;        ///< shared hull or triangle tree (counted)
    btCollisionShape* shape = nullptr;           ///< the shape the body uses

    // What the body is built as now.
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    float mass = 1.0f;
    bool useGravity = true;
    Vec3 center;
    Vec3 scale{1, 1, 1};         ///< the object's world scale the shape was sized for
    Vec3 boxSize;                ///< box volumes: the size the shape was built for
    const Mesh* mesh = nullptr;  ///< mesh volumes: the mesh the shape was built from
    uint64_t meshVersion = 0;
    bool hull = false;

    bool live = false;           ///< the collider is live (between its OnEnable and OnDisable)
    bool inWorld = false;        ///< the body is in the Bullet world (live with a usable shape)
    uint32_t serial = 0;         ///< new each time the volume goes live; names it in overlap pairs
    uint64_t syncedVersion = 0;  ///< object transform version the body last matched
    size_t liveIndex = 0;        ///< place in the world's live list while live
    size_t ownerIndex = 0;       ///< place in the world's record list
};

}  // namespace lr
