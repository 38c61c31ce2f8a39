// Collision volumes: world bounds, shapes that change, clones and scene loads.

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/scene.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Extents are half sizes, measured from the centre. The tolerance absorbs rounding from rotations.
void ExpectBounds(const Bounds& got, Vec3 center, Vec3 extents) {
    EXPECT_NEAR(got.center.x, center.x, 1e-4f);
    EXPECT_NEAR(got.center.y, center.y, 1e-4f);
    EXPECT_NEAR(got.center.z, center.z, 1e-4f);
    EXPECT_NEAR(got.extents.x, extents.x, 1e-4f);
    EXPECT_NEAR(got.extents.y, extents.y, 1e-4f);
    EXPECT_NEAR(got.extents.z, extents.z, 1e-4f);
}

using Colliders = PhysicsScene;

TEST_F(Colliders, WorldBoundsFollowThePoseLiveOrNot) {
    // Parent moved and turned a quarter about +Y; child scaled; volumes offset upward.
    SceneObject& parent = GetScene().CreateObject("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    SceneObject& o = GetScene().CreateObject("o", &parent);
    // The 1 x 2 x 4 volume becomes 2 x 2 x 4, with half sizes 1, 1, 2. The parent's quarter turn
    // then swaps x and z, which gives the extents {2, 1, 1} expected below.
    o.SetLocalScale({2, 1, 1});
    auto& box = o.AddComponent<BoxCollider>(Vec3{1, 2, 4}, Vec3{0, 0.5f, 0});
    auto& mesh = o.AddComponent<MeshCollider>(BoxMesh({1, 2, 4}));
    mesh.SetCenter({0, 0.5f, 0});
    // Local x (scaled to 2) now runs along world z, local z (4) along world x.
    ExpectBounds(box.WorldBounds(), {10, 0.5f, 0}, {2, 1, 1});
    ExpectBounds(mesh.WorldBounds(), {10, 0.5f, 0}, {2, 1, 1});

    // No frame runs in this test, so the bounds must come from the current pose, even for an
    // inactive object whose parent moves afterwards.
    o.SetActive(false);
    parent.SetPosition({0, 0, 0});
    ExpectBounds(box.WorldBounds(), {0, 0.5f, 0}, {2, 1, 1});
    ExpectBounds(mesh.WorldBounds(), {0, 0.5f, 0}, {2, 1, 1});

    SceneObject& t = GetScene().CreateTemplate("template");
    ExpectBounds(t.AddComponent<BoxCollider>(Vec3{2, 2, 2}).WorldBounds(), {}, {1, 1, 1});
    // Without a mesh the bounds shrink to a point at the object's origin.
    ExpectBounds(t.AddComponent<MeshCollider>().WorldBounds(), {}, {});
}

TEST_F(Colliders, ShapeChangesTakeEffectAtOnce) {
    Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    // Spans x from 1.5 to 2.5, clear of "a", which ends at 0.5.
    SceneObject& b = Volume("b", {2, 0, 0}, {1, 1, 1}, false, Motion::Static, true);
    auto& mesh = *b.GetComponent<MeshCollider>();
    Frames(2);
    EXPECT_EQ(TakeContacts(), Contacts{});
    mesh.SetSharedMesh(BoxMesh({3, 1, 1}));  // now reaches x = 0.5
    Frames(1);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));

    // Shrinking, then editing the mesh data in place.
    mesh.SetSharedMesh(BoxMesh({1, 1, 1}));
    // Lets the old contact end. Only the start of a contact is logged, so without this frame the
    // next growth would add no entry.
    Frames(1);
    // Edits the mesh the collider already holds, so the change must be noticed without another
    // SetSharedMesh call.
    mesh.SharedMesh()->SetVertices(BoxMesh({3, 1, 1})->positions);
    Frames(1);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));

    // Growing a box, and scaling its object.
    SceneObject& c = Volume("c", {0, 3, 0}, {1, 1, 1}, false, Motion::Static);
    // Puts "c" into the world at its small size first, spanning y from 2.5 to 3.5. At height 5 it
    // reaches down to 0.5, the top of "a".
    Frames(1);
    c.GetComponent<BoxCollider>()->SetSize({1, 5, 1});
    Frames(1);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<c", "c<a"}));
    SceneObject& d = Volume("d", {0, -3, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(1);
    // Stretches "d" from a top at y = -2.5 to one at -0.5, the underside of "a".
    d.SetLocalScale({1, 5, 1});
    Frames(1);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<d", "d<a"}));
}

TEST_F(Colliders, MeshVolumeWithoutAMeshWaitsOutsideTheWorld) {
    ScopedLogCapture log;
    SceneObject& a = Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    SceneObject& b = GetScene().CreateObject("b");
    b.AddComponent<ContactLog>(&contacts);
    auto& mesh = b.AddComponent<MeshCollider>();
    auto empty = std::make_shared<Mesh>();
    Frames(2);
    mesh.SetSharedMesh(empty);
    Frames(2);
    // Only "a" has a body: neither a missing mesh nor one without vertices gives the collider a
    // shape.
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(log.Count(), 2u);  // one line for each, none per step
    EXPECT_EQ(TakeContacts(), Contacts{});
    mesh.SetSharedMesh(BoxMesh({1, 1, 1}));
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"a<b", "b<a"}));
    (void)a;
}

TEST_F(Colliders, ClonesJoinTheWorldAndTemplatesNever) {
    SceneObject& carTemplate = GetScene().CreateTemplate("car");
    carTemplate.AddComponent<MeshCollider>(BoxMesh({1, 1, 1})).SetTrigger(true);
    carTemplate.AddComponent<RigidBody>(1.0f, true);
    carTemplate.AddComponent<ContactLog>(&contacts);
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
    SceneObject& one = GetScene().Instantiate(carTemplate);
    SceneObject& two = GetScene().Instantiate(carTemplate);
    // Both clones start at the same pose; half a unit apart, their boxes of width 1 still overlap.
    one.SetPosition({0.5f, 0, 0});
    // The clones count at once, before any frame has run.
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_TRUE(one.GetComponent<Collider>()->IsTrigger());
    EXPECT_TRUE(two.GetComponent<RigidBody>()->IsKinematic());
    Frames(1);
    // Both clones carry the template's name, so the two entries, one from each side, look the
    // same.
    EXPECT_EQ(TakeContacts(), (Contacts{"car<car", "car<car"}));
}

TEST_F(Colliders, SceneLoadEmptiesTheWorld) {
    engine.RegisterScene("next", [](Scene& s) {
        s.CreateObject("floor").AddComponent<BoxCollider>(Vec3{10, 1, 10});
    });
    Volume("a", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Volume("b", {0.5f, 0, 0}, {1, 1, 1}, false, Motion::Static);
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 2u);
    engine.LoadSceneNow("next");
    EXPECT_EQ(World().BodyCount(), 1u);
    // Discards what the first scene logged, since the list belongs to the fixture and survives the
    // load.
    TakeContacts();
    Volume("c", {0, 0, 0}, {1, 1, 1}, true, Motion::Kinematic);
    Frames(1);
    // One entry only, because the floor has no ContactLog to record its side.
    EXPECT_EQ(TakeSortedContacts(), (Contacts{"c<floor"}));
}

}  // namespace
}  // namespace lr
