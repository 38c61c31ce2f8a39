// MeshCombine: what is merged, what is switched off, where the pivot goes.

#include "platform/render/mesh_combine.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// The fixture gives each test a fresh engine, so objects built by one test cannot reach the next.
// `scene` is a reference obtained from `engine`, which is why `engine` must be declared first:
// members are initialised in declaration order.
class MeshCombineTest : public ::testing::Test {
  protected:
    Engine engine;
    Scene& scene = engine.GetScene();

    /// An object with a unit box mesh at local `position` under `parent`.
    SceneObject& Piece(const char* name, SceneObject* parent, Vec3 position, bool withMesh = true) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.SetLocalPosition(position);
        // Without a mesh the holder is still added, holding null, so a test can tell "holder but
        // no mesh" from "no holder at all".
        o.AddComponent<MeshHolder>(withMesh ? MakeBox({1, 1, 1}) : nullptr);
        o.AddComponent<Renderer>(std::make_shared<Material>());
        return o;
    }
    /// The merged mesh's vertices as drawn (through the object's transform), as bounds.
    static Bounds DrawnBounds(const SceneObject& o) {
        // The object must have a holder with a mesh; both pointers are followed unchecked.
        const Mesh& mesh = *o.GetComponent<MeshHolder>()->SharedMesh();
        // The box starts inside out so that the first vertex replaces both corners. A mesh without
        // vertices would leave it that way.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (Vec3 v : mesh.positions) {
            Vec3 w = o.LocalToWorld().TransformPoint(v);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        return Bounds::FromMinMax(lo, hi);
    }
    static void ExpectNear(Vec3 a, Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

TEST_F(MeshCombineTest, MergesActivePiecesAroundItselfAndLeavesTheRest) {
    SceneObject& root = Piece("Fence", nullptr, {10, 0, 0});
    SceneObject& a = Piece("A", &root, {0, 0, 5});
    SceneObject& deeper = Piece("Deeper", &a, {0, 2, 0});
    SceneObject& off = Piece("Off", &root, {0, 0, -5});
    // Switched off before the merge: whether a piece is active at the time of the call decides if
    // it is taken.
    off.SetActive(false);
    SceneObject& empty = Piece("Empty", &root, {3, 0, 0}, false);
    // Kept from before the merge, both to show that the inactive piece still holds the same mesh
    // and to give the vertex count of one box.
    MeshRef offMesh = off.GetComponent<MeshHolder>()->SharedMesh();
    auto& combine = root.AddComponent<MeshCombine>();
    EXPECT_EQ(combine.centerPosition.Get(), &root);

    combine.CombineMeshesChildrens();
    const Mesh& merged = *root.GetComponent<MeshHolder>()->SharedMesh();
    EXPECT_EQ(merged.VertexCount(), 3 * offMesh->VertexCount());  // root, A and Deeper
    EXPECT_EQ(merged.SubMeshCount(), 1u);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf());
    // ActiveSelf shows that Deeper was switched off itself, and is not merely hidden by its parent
    // A.
    EXPECT_FALSE(deeper.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());  // inactive pieces stay as they are
    EXPECT_EQ(off.GetComponent<MeshHolder>()->SharedMesh(), offMesh);
    EXPECT_TRUE(empty.ActiveInHierarchy());  // a holder without a mesh stays on
    EXPECT_EQ(empty.GetComponent<MeshHolder>()->SharedMesh(), nullptr);
    // The pieces are drawn where they were.
    EXPECT_EQ(root.Position(), (Vec3{10, 0, 0}));
    Bounds drawn = DrawnBounds(root);
    // In world space the root's box spans z -0.5 to 0.5, A's z 4.5 to 5.5 and Deeper's y 1.5 to
    // 2.5, which gives these corners. Had Off been merged, the lowest z would be -5.5.
    ExpectNear(drawn.Min(), {9.5f, -0.5f, -0.5f}, "min");
    ExpectNear(drawn.Max(), {10.5f, 2.5f, 5.5f}, "max");
}

TEST_F(MeshCombineTest, WithoutACentreTheObjectGoesToItsParentsOrigin) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    SceneObject& root = Piece("Pile", &parent, {3, 1, 0});
    root.SetLocalEulerAngles({0, 30, 0});
    Piece("Child", &root, {0, 0, 2});
    // Read before the merge, which resets the root's local position and rotation and so moves the
    // child. Here it is (3 + 2 sin 30, 1, 2 cos 30) = (4, 1, 1.73) under the parent, which the
    // parent's quarter turn and offset take to (6.73, 1, -4).
    const Vec3 childWorld = root.Child(0).Position();
    auto& combine = root.AddComponent<MeshCombine>(false);
    ASSERT_FALSE(combine.centerPosition);

    combine.CombineMeshesChildrens();
    EXPECT_EQ(root.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(root.LocalRotation(), Quat::Identity());
    // The vertices stay in world coordinates: the child's box is centred on its old place.
    const Mesh& merged = *root.GetComponent<MeshHolder>()->SharedMesh();
    Vec3 sum;
    // Root and child are equal boxes merged in that order, so the second half of the vertices is
    // the child's. The mean of a box's vertices is its centre.
    const size_t half = merged.VertexCount() / 2;
    for (size_t i = half; i < merged.VertexCount(); ++i) sum += merged.positions[i];
    ExpectNear(sum / static_cast<float>(half), childWorld, "child centre");
}

TEST_F(MeshCombineTest, ARotatedCentreTurnsTheMergedMeshAroundIt) {
    SceneObject& centre = scene.CreateObject("Centre");
    centre.SetPosition({0, 0, 20});
    centre.SetEulerAngles({0, 90, 0});
    SceneObject& root = Piece("Sign", nullptr, {0, 0, 22});
    auto& combine = root.AddComponent<MeshCombine>(false, &centre);
    combine.CombineMeshesChildrens();
    // The object moves onto the centre. Its box lay at an offset of (0, 0, 2) from there, and
    // drawing turns that offset with the centre's rotation instead of leaving the box at z = 22.
    EXPECT_EQ(root.Position(), (Vec3{0, 0, 20}));
    // Two units ahead of the centre, turned 90 degrees about +Y: two units to the right.
    Bounds drawn = DrawnBounds(root);
    ExpectNear(drawn.center, {2, 0, 20}, "turned");
}

// The component's own object must have a holder to receive the merged mesh. Without one the call
// logs a single message and returns before any piece is switched off.
TEST_F(MeshCombineTest, WithoutItsOwnHolderNothingChanges) {
    SceneObject& root = scene.CreateObject("Bare");
    SceneObject& piece = Piece("Piece", &root, {0, 0, 1});
    auto& combine = root.AddComponent<MeshCombine>();
    ScopedLogCapture log;
    combine.CombineMeshesChildrens();
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(piece.ActiveSelf());
}

TEST_F(MeshCombineTest, AClonePointsAtItsOwnCentre) {
    SceneObject& prefab = scene.CreateTemplate("Prefab");
    prefab.AddComponent<MeshHolder>(MakeBox({1, 1, 1}));
    SceneObject& pivot = scene.CreateObject("Pivot", &prefab);
    prefab.AddComponent<MeshCombine>(false, &pivot);
    SceneObject& clone = scene.Instantiate(prefab);
    // Pivot is the prefab's only child, so Child(0) is its copy. The reference has to be
    // redirected to it on cloning, or the clone would merge around the prefab's pivot.
    EXPECT_EQ(clone.GetComponent<MeshCombine>()->centerPosition.Get(), &clone.Child(0));
}

}  // namespace
}  // namespace lr
