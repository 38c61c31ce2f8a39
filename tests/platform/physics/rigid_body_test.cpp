// Rigid bodies: falling, landing and resting on static volumes, impulses, gravity, and switching
// between kinematic trigger and dynamic solid at run time.

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/scene.h"

namespace lr {
namespace {

struct LandingCase {
    const char* name;
    bool meshBody;   // convex hull of a box mesh instead of a box
    bool meshFloor;  // triangle mesh floor instead of a box
    float scale;     // uniform scale of the falling object
    bool thrown;     // an off-centre impulse up and sideways instead of a drop
};

void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class Landing : public PhysicsScene, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, BodySettlesOnTheFloor) {
    const LandingCase& c = GetParam();
    Floor(c.meshFloor);
    SceneObject& box =
        Volume("box", {0, 3, 0}, {1, 1, 1}, false, Motion::Dynamic, c.meshBody, 2.0f);
    box.SetLocalScale(Vec3::One() * c.scale);
    RigidBody& body = *box.GetComponent<RigidBody>();
    if (c.thrown) {
        Frames(1);
        body.AddImpulseAtPosition(Vec3{3, 5, 1} * body.Mass(),
                                  box.Position() + Vec3{0, 0.3f, 0.2f});
        EXPECT_GT(body.Velocity().y, 4.0f);
        EXPECT_GT(body.AngularVelocity().Length(), 0.1f);
    }
    Frames(300);
    // Resting on its (scaled) half height, allowing for Bullet's collision margins.
    EXPECT_NEAR(box.Position().y, 0.5f * c.scale, 0.1f);
    EXPECT_LT(body.Velocity().Length(), 0.05f);
    EXPECT_LT(body.AngularVelocity().Length(), 0.05f);
    if (c.thrown) {
        EXPECT_GT(box.Position().x, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, Landing,
                         ::testing::Values(LandingCase{"BoxDropped", false, false, 1, false},
                                           LandingCase{"BoxThrown", false, false, 1, true},
                                           LandingCase{"HullThrown", true, false, 1, true},
                                           LandingCase{"BoxOnTriangleFloor", false, true, 1, false},
                                           LandingCase{"HullOnTriangleFloor", true, true, 1, false},
                                           LandingCase{"ScaledBox", false, false, 2, false},
                                           LandingCase{"ScaledHull", true, false, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using RigidBodies = PhysicsScene;

TEST_F(RigidBodies, ImpulsesChangeMomentumOfDynamicBodiesOnly) {
    World().SetGravity({0, 0, 0});
    SceneObject& d = Volume("d", {0, 0, 0}, {1, 1, 1}, false, Motion::Dynamic, false, 2.0f);
    SceneObject& k = Volume("k", {5, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    RigidBody& dyn = *d.GetComponent<RigidBody>();
    RigidBody& kin = *k.GetComponent<RigidBody>();

    dyn.AddImpulseAtPosition({4, 0, 0}, d.Position());
    EXPECT_NEAR(dyn.Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(dyn.AngularVelocity().Length(), 0.0f, 1e-4f);
    dyn.SetMass(4.0f);
    dyn.SetVelocity({});
    dyn.AddImpulseAtPosition({0, 0, 4}, d.Position() + Vec3{0.5f, 0, 0});
    EXPECT_NEAR(dyn.Velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(dyn.AngularVelocity().y), 0.1f);  // off-centre: spins about +Y
    dyn.SetAngularVelocity({});
    dyn.AddAngularImpulse({0, 0, 1});
    EXPECT_GT(dyn.AngularVelocity().z, 0.1f);
    Frames(30);
    EXPECT_NEAR(d.Position().z, 0.5f, 0.02f);  // half a second at 1 unit/s

    kin.AddImpulseAtPosition({10, 10, 10}, k.Position());
    kin.AddAngularImpulse({10, 10, 10});
    Frames(5);
    EXPECT_EQ(k.Position(), (Vec3{5, 0, 0}));
}

TEST_F(RigidBodies, GravityIsTheWorldsUnlessTurnedOff) {
    Floor();
    SceneObject& falls = Volume("falls", {0, 5, 0}, {1, 1, 1}, false, Motion::Dynamic);
    SceneObject& floats = Volume("floats", {3, 5, 0}, {1, 1, 1}, false, Motion::Dynamic);
    floats.GetComponent<RigidBody>()->SetUseGravity(false);
    Frames(30);
    // Semi-implicit Euler over 30 steps: g dt² n(n+1)/2.
    EXPECT_NEAR(falls.Position().y, 5 - 9.81f / 3600.0f * 465.0f, 0.02f);
    EXPECT_FLOAT_EQ(floats.Position().y, 5.0f);

    // A body asleep on the floor wakes up to a changed gravity.
    Frames(300);
    EXPECT_NEAR(falls.Position().y, 0.5f, 0.05f);
    World().SetGravity({0, 9.81f, 0});
    Frames(30);
    EXPECT_GT(falls.Position().y, 1.0f);
    EXPECT_FLOAT_EQ(floats.Position().y, 5.0f);
}

TEST_F(RigidBodies, KinematicTriggerTurnsIntoSolidBodyAndBack) {
    Floor();
    SceneObject& car = Volume("car", {0, 2, 0}, {1, 1, 1}, true, Motion::Kinematic, true, 2.0f);
    SceneObject& player = Volume("player", {0, 2, -3}, {1, 1, 1}, true, Motion::Kinematic);
    Collider& volume = *car.GetComponent<Collider>();
    RigidBody& body = *car.GetComponent<RigidBody>();
    Frames(30);
    EXPECT_EQ(car.Position(), (Vec3{0, 2, 0}));  // kinematic: no gravity

    // Hit: the car becomes a free body at the pose it had, at rest, then falls onto the floor.
    car.GetComponent<ContactLog>()->handler = [&](ContactLog&, Collider&) {
        volume.SetTrigger(false);
        body.SetKinematic(false);
        EXPECT_EQ(body.Velocity(), Vec3{});
        body.AddImpulseAtPosition({0, 4, 0}, car.Position());
    };
    player.SetPosition({0, 2, -0.5f});
    Frames(1);
    EXPECT_EQ(TakeContacts(), (Contacts{"car<player", "player<car"}));
    EXPECT_NEAR(body.Velocity().y, 2.0f, 0.2f);
    Frames(240);
    EXPECT_NEAR(car.Position().y, 0.5f, 0.1f);  // solid: it landed on the floor
    EXPECT_EQ(TakeContacts(), Contacts{});      // the overlap it started in is not new

    // Reset: trigger and kinematic again, put back in the air, where it stays.
    car.GetComponent<ContactLog>()->handler = {};
    volume.SetTrigger(true);
    body.SetKinematic(true);
    car.SetPosition({0, 2, 4});
    car.SetEulerAngles({0, 0, 0});
    Frames(30);
    EXPECT_EQ(car.Position(), (Vec3{0, 2, 4}));
    EXPECT_EQ(body.Velocity(), Vec3{});
    player.SetPosition({0, 2, 3.5f});
    Frames(1);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"car<player", "player<car"}));
}

TEST_F(RigidBodies, BodiesAddedOrDisabledAtRunTime) {
    Floor();
    SceneObject& box = Volume("box", {0, 5, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(10);
    EXPECT_FLOAT_EQ(box.Position().y, 5.0f);
    RigidBody& body = box.AddComponent<RigidBody>(1.0f, false);
    Frames(30);
    const float falling = box.Position().y;
    EXPECT_LT(falling, 4.0f);
    body.SetEnabled(false);  // static again, where it is
    Frames(30);
    EXPECT_FLOAT_EQ(box.Position().y, falling);
    body.SetEnabled(true);
    Frames(300);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
}

TEST_F(RigidBodies, VolumesOfAChildMoveWithTheBodyWithoutPushingIt) {
    Floor();
    SceneObject& box = Volume("box", {0, 3, 0}, {1, 1, 1}, false, Motion::Dynamic);
    SceneObject& part = GetScene().CreateObject("part", &box);
    part.SetLocalPosition({0, 0.25f, 0});
    part.AddComponent<BoxCollider>(Vec3{0.8f, 0.8f, 0.8f});
    Frames(300);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(std::fabs(box.Position().x) + std::fabs(box.Position().z), 0.0f, 0.01f);
    EXPECT_NEAR(part.GetComponent<Collider>()->WorldBounds().center.y, box.Position().y + 0.25f,
                0.01f);
}

class Waiter : public BehaviourOf<Waiter> {
  public:
    SceneObject* watched = nullptr;
    int64_t stepsAtStart = -1, stepsAtResume = -1;
    float yAtStart = 0, yAtResume = 0;
    bool resumedInPhysics = false;

  protected:
    void Start() override { StartRoutine(Wait()); }
    Routine Wait() {
        stepsAtStart = Time().physicsSteps;
        yAtStart = watched->Position().y;
        co_await NextPhysicsStep{};
        stepsAtResume = Time().physicsSteps;
        yAtResume = watched->Position().y;
        resumedInPhysics = GetEngine().CurrentPhase() == Engine::Phase::Physics;
    }
};

TEST_F(RigidBodies, NextPhysicsStepResumesAfterTheStepIsWrittenBack) {
    SceneObject& box = Volume("box", {0, 3, 0}, {1, 1, 1}, false, Motion::Dynamic);
    Waiter& w = GetScene().CreateObject("waiter").AddComponent<Waiter>();
    w.watched = &box;
    Frames(1);  // Start runs after this frame's step
    EXPECT_EQ(w.stepsAtResume, -1);
    Frames(1);
    EXPECT_EQ(w.stepsAtResume, w.stepsAtStart + 1);
    EXPECT_LT(w.yAtResume, w.yAtStart);
    EXPECT_TRUE(w.resumedInPhysics);
}

}  // namespace
}  // namespace lr
