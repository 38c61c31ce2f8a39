/*
 * Checks how a Renderer hands out materials, measures its bounds in world space and joins the
 * scene's list of live renderers. The fixture owns an engine and one material that several
 * renderers can share, so a test can edit either side and see whom the change reaches. Materials
 * are compared by address as well as by colour, because a copy starts out with equal contents.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"

namespace lr {
namespace {

class RendererTest : public ::testing::Test {
  protected:
    Scene& scene() { return engine.GetScene(); }
    // The mesh holder is added only for a non-empty mesh, so leaving the argument out gives a
    // renderer with nothing to measure.
    Renderer& Add(const char* name, MaterialRef m, MeshRef mesh = {}) {
        SceneObject& o = scene().CreateObject(name);
        if (mesh) o.AddComponent<MeshHolder>(mesh);
        return o.AddComponent<Renderer>(std::move(m));
    }
    Engine engine;
    MaterialRef shared = std::make_shared<Material>();
};

TEST_F(RendererTest, GetMaterialCopiesOnFirstCallThenKeepsTheCopy) {
    shared->color = Color::Blue();
    Renderer& a = Add("A", shared);
    Renderer& b = Add("B", shared);

    Material& own = a.GetMaterial();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.color, Color::Blue());
    EXPECT_EQ(&a.GetMaterial(), &own);
    EXPECT_EQ(a.SharedMaterial().get(), &own);  // the renderer now draws its copy

    own.color = Color::Magenta();
    EXPECT_EQ(shared->color, Color::Blue());
    EXPECT_EQ(b.SharedMaterial()->color, Color::Blue());

    shared->color = Color::White();  // editing the shared one reaches B only
    EXPECT_EQ(b.SharedMaterial()->color, Color::White());
    EXPECT_EQ(a.GetMaterial().color, Color::Magenta());

    a.SetSharedMaterial(shared);  // back to sharing: the next GetMaterial copies again
    EXPECT_NE(&a.GetMaterial(), shared.get());
}

TEST_F(RendererTest, ClonesShareTheOriginalsMaterialUntilTheyAskForTheirOwn) {
    Renderer& original = Add("Car", shared);
    original.castShadow = true;
    Material& own = original.GetMaterial();
    own.color = Color::Magenta();

    SceneObject& clone = scene().Instantiate(original.Object());
    Renderer& copy = *clone.GetComponent<Renderer>();
    EXPECT_TRUE(copy.castShadow);
    EXPECT_EQ(copy.SharedMaterial().get(), &own);
    // The clone's first call copies even though the material it holds is already the original's
    // private copy.
    Material& cloneOwn = copy.GetMaterial();
    EXPECT_NE(&cloneOwn, &own);
    EXPECT_EQ(cloneOwn.color, Color::Magenta());
    cloneOwn.color = Color::Black();
    EXPECT_EQ(own.color, Color::Magenta());
}

TEST_F(RendererTest, GetMaterialWithoutAnyMaterialMakesADefaultOne) {
    Renderer& r = Add("Bare", nullptr);
    EXPECT_EQ(r.GetMaterial().color, Color::White());
    // Read after GetMaterial, this shows that the default was stored in the renderer and not just
    // returned.
    EXPECT_NE(r.SharedMaterial(), nullptr);
}

TEST_F(RendererTest, WorldBoundsFollowThePose) {
    // The box is given by full size and centre, while bounds hold half sizes: a depth of 6 gives
    // extents.z of 3.
    Renderer& r = Add("Box", shared, MakeBox({2, 4, 6}, {0, 2, 0}));
    SceneObject& o = r.Object();
    o.SetPosition({10, 0, 0});
    Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    EXPECT_NEAR(b.extents.z, 3, 1e-5f);

    o.SetEulerAngles({0, 90, 0});
    // Scale acts before rotation: half sizes (1, 2, 3) become (2, 2, 3), then the quarter turn
    // about Y swaps x and z.
    o.SetLocalScale({2, 1, 1});
    b = r.WorldBounds();
    EXPECT_NEAR(b.extents.x, 3, 1e-4f);  // z extent swung onto x
    EXPECT_NEAR(b.extents.z, 2, 1e-4f);  // scaled x extent swung onto z

    SceneObject& parent = scene().CreateObject("Parent");
    parent.SetPosition({0, 5, 0});
    // With false the box keeps its local pose under the new parent, so the centre's height is 5 +
    // 2 = 7.
    o.SetParent(&parent, false);
    EXPECT_NEAR(r.WorldBounds().center.y, 7, 1e-4f);

    Renderer& bare = Add("NoMesh", shared);
    bare.Object().SetPosition({1, 2, 3});
    EXPECT_EQ(bare.WorldBounds().center, Vec3(1, 2, 3));
    EXPECT_EQ(bare.WorldBounds().extents, Vec3::Zero());
}

TEST_F(RendererTest, LiveListHoldsOnlyLiveRenderers) {
    // The reference is taken before any renderer exists and reused throughout, so the list has to
    // change in place.
    auto& live = scene().Extension<LiveList<Renderer>>();
    Renderer& r = Add("A", shared);
    EXPECT_EQ(live.Items().size(), 1u);
    r.SetEnabled(false);
    EXPECT_TRUE(live.Items().empty());
    r.SetEnabled(true);
    r.Object().SetActive(false);
    EXPECT_TRUE(live.Items().empty());
    r.Object().SetActive(true);
    scene().CreateTemplate("T").AddComponent<Renderer>(shared);
    // The one entry is the reactivated renderer; the template's renderer does not count.
    EXPECT_EQ(live.Items().size(), 1u);
    scene().DestroyImmediate(r.Object());
    EXPECT_TRUE(live.Items().empty());
}

}  // namespace
}  // namespace lr
