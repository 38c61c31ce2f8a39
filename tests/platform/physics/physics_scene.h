#pragma once
// Test support: a headless engine with the physics system, stepped at 1/60 s, and helpers
// that build small scenes of boxes and meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"

namespace lr {

/// Records every trigger contact as "<own object><<other object>" and runs an optional handler.
class ContactLog : public BehaviourOf<ContactLog> {
  public:
    ContactLog() = default;
    ContactLog(std::vector<std::string>* log,
               std::function<void(ContactLog&, Collider&)> handler = {})
        : log(log), handler(std::move(handler)) {}
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactLog&, Collider&)> handler;

  protected:
    void OnTriggerEnter(Collider& other) override {
        if (log) log->push_back(Object().Name() + "<" + other.Object().Name());
        if (handler) handler(*this, other);
    }
};

/// How a test volume takes part in the simulation.
enum class Motion { Static, Kinematic, Dynamic };

/// An axis-aligned box mesh of `size` centred on the origin (8 corners, 12 triangles).
inline MeshRef BoxMesh(Vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back(
            {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
        mesh->indices.insert(mesh->indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    return mesh;
}

class PhysicsScene : public ::testing::Test {
  protected:
    PhysicsScene() { engine.AddSystem(physics); }

    Scene& GetScene() { return engine.GetScene(); }
    PhysicsWorld& World() { return engine.GetScene().Extension<PhysicsWorld>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }

    /// An object at `position` with a box volume of `size` (a mesh volume of that box when
    /// `mesh`), a trigger or not, static or with a rigid body of `mass`, and a ContactLog.
    SceneObject& Volume(const std::string& name, Vec3 position, Vec3 size, bool trigger,
                        Motion motion, bool mesh = false, float mass = 1.0f,
                        SceneObject* parent = nullptr) {
        SceneObject& o = GetScene().CreateObject(name, parent);
        o.SetPosition(position);
        o.AddComponent<ContactLog>(&contacts);
        Collider& c = mesh ? static_cast<Collider&>(o.AddComponent<MeshCollider>(BoxMesh(size)))
                           : static_cast<Collider&>(o.AddComponent<BoxCollider>(size));
        c.SetTrigger(trigger);
        if (motion != Motion::Static) o.AddComponent<RigidBody>(mass, motion == Motion::Kinematic);
        return o;
    }

    /// A static floor whose top face is at y = 0.
    SceneObject& Floor(bool mesh = false) {
        return Volume("floor", {0, -0.5f, 0}, {40, 1, 40}, false, Motion::Static, mesh);
    }

    /// Contacts recorded so far, cleared.
    std::vector<std::string> TakeContacts() { return std::exchange(contacts, {}); }
    /// The same, sorted, where the order of the pairs is not the point.
    std::vector<std::string> TakeSortedContacts() {
        auto taken = TakeContacts();
        std::sort(taken.begin(), taken.end());
        return taken;
    }

    PhysicsSystem physics;  // outlives the engine
    Engine engine;
    std::vector<std::string> contacts;
};

using Contacts = std::vector<std::string>;

}  // namespace lr
