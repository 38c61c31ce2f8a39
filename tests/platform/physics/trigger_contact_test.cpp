// Trigger contacts: which pairs report, once per new overlap, to both sides, and what handlers
// may do while contacts are delivered.

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/scene.h"

namespace lr {
namespace {

struct PairCase {
    const char* name;
    Motion motionA;
    bool triggerA;
    bool meshA;
    Motion motionB;
    bool triggerB;
    bool meshB;
    bool reports;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerPairs : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {};

// A sweeps through B and back again: two separate overlaps.
TEST_P(TriggerPairs, ReportEachNewOverlapOnceToBothSides) {
    const PairCase& c = GetParam();
    World().SetGravity({0, 0, 0});
    SceneObject& a = Volume("a", {-3, 0, 0}, {1, 1, 1}, c.triggerA, c.motionA, c.meshA);
    Volume("b", {0, 0, 0}, {1, 1, 1}, c.triggerB, c.motionB, c.meshB);
    for (int i = 1; i <= 24; ++i) {
        a.SetPosition({-3 + 0.25f * i, 0, 0});
        Frames(1);
    }
    Contacts once = c.reports ? Contacts{"a<b", "b<a"} : Contacts{};
    EXPECT_EQ(TakeContacts(), once);
    for (int i = 1; i <= 24; ++i) {
        a.SetPosition({3 - 0.25f * i, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(TakeContacts(), once);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairs,
    ::testing::Values(PairCase{"KinematicTriggerVsKinematicBody", Motion::Kinematic, true, false,
                               Motion::Kinematic, false, false, true},
                      PairCase{"TwoKinematicTriggers", Motion::Kinematic, true, true,
                               Motion::Kinematic, true, true, true},
                      PairCase{"KinematicTriggerVsStaticBox", Motion::Kinematic, true, false,
                               Motion::Static, false, false, true},
                      PairCase{"KinematicTriggerVsStaticMesh", Motion::Kinematic, true, false,
                               Motion::Static, false, true, true},
                      PairCase{"KinematicMeshTriggerVsStaticBox", Motion::Kinematic, true, true,
                               Motion::Static, false, false, true},
                      PairCase{"KinematicBodyVsStaticTrigger", Motion::Kinematic, false, true,
                               Motion::Static, true, false, true},
                      PairCase{"KinematicTriggerVsDynamicBody", Motion::Kinematic, true, false,
                               Motion::Dynamic, false, false, true},
                      PairCase{"MovedStaticTriggerVsKinematicBody", Motion::Static, true, false,
                               Motion::Kinematic, false, false, true},
                      PairCase{"StaticTriggerVsStaticBox", Motion::Static, true, false,
                               Motion::Static, false, false, false},
                      PairCase{"KinematicBodyVsStaticBox", Motion::Kinematic, false, false,
                               Motion::Static, false, false, false},
                      PairCase{"TwoKinematicBodies", Motion::Kinematic, false, false,
                               Motion::Kinematic, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

using TriggerContacts = PhysicsScene;

TEST_F(TriggerContacts, PersistingOverlapReportsOnce) {
    Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(30);
    EXPECT_EQ(TakeContacts(), (Contacts{"a<b", "b<a"}));
}

TEST_F(TriggerContacts, InactiveObjectsAndDisabledPartsHearNothing) {
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    a.SetActive(false);
    Frames(5);
    EXPECT_EQ(TakeContacts(), Contacts{});

    // A disabled volume is out of the world; a disabled behaviour is not called.
    a.SetActive(true);
    a.GetComponent<Collider>()->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(TakeContacts(), Contacts{});
    b.GetComponent<ContactLog>()->SetEnabled(false);
    a.GetComponent<Collider>()->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(TakeContacts(), Contacts{"a<b"});
}

TEST_F(TriggerContacts, ReactivationReportsTheOverlapAgain) {
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(2);
    EXPECT_EQ(TakeContacts(), (Contacts{"a<b", "b<a"}));

    a.SetActive(false);
    Frames(3);
    a.SetActive(true);
    Frames(3);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));

    // Pool reuse within one frame: out and back in before the next step.
    a.SetActive(false);
    a.SetActive(true);
    Frames(3);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));
}

TEST_F(TriggerContacts, VolumesComeBackWhereTheirObjectIsNow) {
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Volume("c", {20, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(2);
    TakeContacts();

    // A moving volume moved while away touches what is at its new place.
    a.SetActive(false);
    Frames(1);
    a.SetPosition({20.5f, 0, 0});
    a.SetActive(true);
    Frames(2);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<c", "c<a"}));

    // So does a pooled static piece laid again somewhere else.
    b.SetActive(false);
    Frames(1);
    b.SetPosition({20, 0.5f, 0});
    b.SetActive(true);
    Frames(2);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));
}

TEST_F(TriggerContacts, StaticVolumeMovedWhileLiveFollowsItsObject) {
    Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = Volume("b", {5, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(3);
    EXPECT_EQ(TakeContacts(), Contacts{});
    b.SetPosition({0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(TakeContacts(), (Contacts{"a<b", "b<a"}));
}

TEST_F(TriggerContacts, HandlerRetiringTheOtherSideSkipsItsCalls) {
    // a touches b; b touches c. a's handler deactivates b before b hears of anything, so the
    // b-c pair of the same step is dropped too.
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = Volume("b", {0.9f, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Volume("c", {1.8f, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    a.GetComponent<ContactLog>()->handler = [](ContactLog&, Collider& other) {
        other.Object().SetActive(false);
    };
    Frames(3);
    EXPECT_EQ(TakeContacts(), Contacts{"a<b"});
    EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(TriggerContacts, HandlerDestroyingTheOtherSideIsSafe) {
    Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    GetScene().Find("a")->GetComponent<ContactLog>()->handler =
        [this](ContactLog&, Collider& other) { GetScene().DestroyImmediate(other.Object()); };
    Frames(3);
    EXPECT_EQ(TakeContacts(), Contacts{"a<b"});
    EXPECT_EQ(GetScene().Find("b"), nullptr);
    EXPECT_EQ(World().BodyCount(), 1u);
}

TEST_F(TriggerContacts, BothSidesMayRetireThemselves) {
    // Two traffic cars touching: each sees the other and retires.
    auto retire = [](ContactLog& self, Collider&) { self.Object().SetActive(false); };
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = Volume("b", {0.5f, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    a.GetComponent<ContactLog>()->handler = retire;
    b.GetComponent<ContactLog>()->handler = retire;
    Frames(2);
    EXPECT_EQ(TakeContacts(), (Contacts{"a<b", "b<a"}));
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(TriggerContacts, VolumesLaidByAHandlerReportAtTheNextStep) {
    // The recycler retires what it touches and lays a new piece that it also touches.
    SceneObject& recycler = Volume("recycler", {0, 0, 0}, {2, 2, 2}, true, Motion::Kinematic);
    SceneObject& piece = Volume("piece", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    SceneObject& next = Volume("next", {-0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    next.SetActive(false);
    recycler.GetComponent<ContactLog>()->handler = [&](ContactLog&, Collider& other) {
        other.Object().SetActive(false);
        if (&other.Object() == &piece) next.SetActive(true);
    };
    Frames(1);
    EXPECT_EQ(TakeContacts(), Contacts{"recycler<piece"});
    Frames(1);
    EXPECT_EQ(TakeContacts(), Contacts{"recycler<next"});
    EXPECT_FALSE(next.ActiveSelf());
}

TEST_F(TriggerContacts, PartsOfOneBodyNeverPair) {
    // A second trigger on the car and one on a child without a body of its own move with it.
    SceneObject& car = Volume("car", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    car.AddComponent<BoxCollider>(Vec3{2, 2, 2}).SetTrigger(true);
    Volume("sensor", {0, 0, 0}, {3, 3, 3}, true, Motion::Static, false, 1, &car);
    Frames(3);
    EXPECT_EQ(TakeContacts(), Contacts{});
    // ...yet each of them meets another body.
    Volume("other", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Kinematic);
    Frames(2);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"car<other", "car<other", "other<car", "other<car",
                                              "other<sensor", "sensor<other"}));
    // The child's trigger moves with the car and, being part of a moving body, sees scenery.
    Volume("wall", {0, 0, 10}, {4, 4, 0.2f}, false, Motion::Static);
    car.SetPosition({0, 0, 8.8f});
    Frames(2);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"sensor<wall", "wall<sensor"}));
}

}  // namespace
}  // namespace lr
