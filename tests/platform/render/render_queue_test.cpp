#include "platform/render/render_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/render_view.h"
#include "platform/render/renderer.h"

namespace lr {
namespace {

// Headless grouping and culling: what the GL pass will draw.
class RenderQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.SetScreenSize({640, 360});
        SceneObject& c = engine.GetScene().CreateObject("Camera");
        camera = &c.AddComponent<Camera>();
    }
    Renderer& Add(Vec3 position, const MeshRef& mesh, const MaterialRef& material) {
        SceneObject& o = engine.GetScene().CreateObject("R");
        o.SetPosition(position);
        o.AddComponent<MeshHolder>(mesh);
        return o.AddComponent<Renderer>(material);
    }
    void Build() {
        RenderView v = RenderView::FromCamera(*camera);
        queue.Build(engine.GetScene().Extension<LiveList<Renderer>>().Items(),
                    Frustum(v.viewProjection), v.position, v.forward);
    }
    Engine engine;
    Camera* camera = nullptr;
    RenderQueue queue;
    MeshRef box = MakeBox({1, 1, 1}), other = MakeBox({2, 1, 1});
    MaterialRef plain = std::make_shared<Material>();
};

TEST_F(RenderQueueTest, GroupsByMeshAndMaterialStateNotByColour) {
    auto textured = std::make_shared<Material>();
    textured->mainTexture = std::make_shared<Texture>(2, 2);
    auto glass = std::make_shared<Material>();
    glass->blend = BlendMode::Alpha;
    for (int i = 0; i < 10; ++i)
        Add({0, 0, 10.0f + i}, box, plain).GetMaterial().color = Color::Hex(i * 999u);
    for (int i = 0; i < 5; ++i) Add({1, 0, 10.0f + i}, other, plain);
    for (int i = 0; i < 4; ++i) Add({2, 0, 10.0f + i}, box, textured);
    for (int i = 0; i < 3; ++i) Add({-1, 0, 10.0f + i}, box, glass);
    Add({0, 0, 20}, MeshRef(), plain);                 // no mesh: nothing to draw
    Add({0, 0, 20}, std::make_shared<Mesh>(), plain);  // empty mesh

    Build();
    ASSERT_EQ(queue.Opaque().size(), 3u);
    ASSERT_EQ(queue.Blended().size(), 1u);
    size_t total = 0;
    for (const DrawBatch& b : queue.Opaque()) total += b.instanceCount;
    EXPECT_EQ(total, 19u);
    EXPECT_EQ(queue.Blended()[0].instanceCount, 3u);
    EXPECT_EQ(queue.Instances().size(), 22u);
    // Each batch's instances are contiguous and carry their own colour.
    for (const DrawBatch& b : queue.Opaque())
        if (b.mesh == box.get() && !b.texture) {
            EXPECT_EQ(b.instanceCount, 10u);
            std::set<float> greens;
            for (uint32_t i = 0; i < b.instanceCount; ++i)
                greens.insert(queue.Instances()[b.firstInstance + i].color[1]);
            EXPECT_GT(greens.size(), 5u);
        }
}

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSeeAndCollectsShadows) {
    struct Case {
        Vec3 position;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, true},    {{0, 0, -10}, false},   // ahead, behind
        {{0, 0, 1000}, false},                         // past the far clip
        {{40, 0, 10}, false},  {{-40, 0, 10}, false},  // far right, far left
        {{0, 30, 10}, false},  {{6, 0, 10}, true},     // above, near the right edge
        {{0, 0, 0.1f}, true},                          // straddles the near plane
    };
    for (const Case& c : cases) Add(c.position, box, plain).castShadow = true;
    Build();
    int visible = 0;
    for (const Case& c : cases) visible += c.visible;
    EXPECT_EQ(queue.Instances().size(), static_cast<size_t>(visible));
    EXPECT_EQ(queue.CulledCount(), static_cast<int>(std::size(cases)) - visible);
    ASSERT_EQ(queue.Shadows().size(), static_cast<size_t>(visible));
    EXPECT_NEAR(queue.Shadows()[0].center.y, -0.5f, 1e-5f);  // at the bottom of the box
}

TEST_F(RenderQueueTest, CullLineDecidesVisibilityInPlaceOfTheMesh) {
    // At depth 10 the view reaches h up and down and w left and right.
    const float h = 10.0f * std::tan(30.0f * kDegToRad), w = h * 640.0f / 360.0f;
    struct Case {
        Vec3 meshAt, from, to;  // world positions
        bool visible;
    } cases[] = {
        {{0, 0, 10}, {40, 0, 10}, {40, 5, 10}, false},   // mesh in view, its line far right
        {{40, 0, 10}, {0, 0, 10}, {0, 5, 10}, true},     // mesh out of view, its line in it
        {{40, 0, 10}, {-40, 0, 10}, {40, 0, 10}, true},  // line across the whole view
        {{0, 0, 10}, {0, 0, -10}, {0, 0, -5}, false},    // line behind the camera
        // Past the bottom-left corner, outside the left edge at one end and the bottom edge
        // at the other: a box round it would overlap the view.
        {{0, 0, 10}, {-w - 3, -h + 2, 10}, {-w + 2, -h - 3, 10}, false},
        {{0, 0, 10}, {-w - 3, -h + 3.5f, 10}, {-w + 3.5f, -h - 3, 10}, true},  // cuts it
    };
    std::vector<Renderer*> added;
    for (const Case& c : cases) {
        Vec3 offset = c.meshAt * -1.0f;  // the line is in the object's own space
        added.push_back(&Add(c.meshAt, box, plain));
        added.back()->SetCullLine(c.from + offset, c.to + offset, 0.1f);
    }
    Build();
    int visible = 0;
    for (const Case& c : cases) visible += c.visible;
    EXPECT_EQ(queue.Instances().size(), static_cast<size_t>(visible));
    EXPECT_EQ(queue.CulledCount(), static_cast<int>(std::size(cases)) - visible);

    // A clone keeps the line: a copy of the first case is culled as well.
    engine.GetScene().Instantiate(added[0]->Object());
    Build();
    EXPECT_EQ(queue.Instances().size(), static_cast<size_t>(visible));
    EXPECT_EQ(queue.CulledCount(), static_cast<int>(std::size(cases)) - visible + 1);
}

TEST_F(RenderQueueTest, OpaqueBatchesNearestFirstBlendedFarthestFirst) {
    auto glass = std::make_shared<Material>();
    glass->blend = BlendMode::Alpha;
    auto fire = std::make_shared<Material>();
    fire->blend = BlendMode::Additive;
    Add({0, 0, 50}, other, plain);
    Add({0, 0, 5}, box, plain);
    Add({0, 0, 8}, box, glass);
    Add({0, 0, 30}, box, fire);
    Build();
    ASSERT_EQ(queue.Opaque().size(), 2u);
    EXPECT_EQ(queue.Opaque()[0].mesh, box.get());
    ASSERT_EQ(queue.Blended().size(), 2u);
    EXPECT_EQ(queue.Blended()[0].blend, BlendMode::Additive);
}

TEST_F(RenderQueueTest, FarMeshOnlyWhereTheWholeObjectLiesPastItsDistance) {
    MeshRef far = MakeBox({1, 1, 1});
    struct Case {
        float z;
        MeshRef farMesh;
        const Mesh* drawn;
    } cases[] = {
        {20, far, box.get()},                       // near
        {60, far, far.get()},                       // past the distance
        {50.3f, far, box.get()},                    // its near half still inside
        {60, std::make_shared<Mesh>(), box.get()},  // an empty far mesh is not drawn
        {60, MeshRef(), box.get()},                 // none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        SceneObject& o = Add({0, 0, c.z}, box, plain).Object();
        o.GetComponent<MeshHolder>()->SetFarMesh(c.farMesh, 50);
        Build();
        ASSERT_EQ(queue.Opaque().size(), 1u);
        EXPECT_EQ(queue.Opaque()[0].mesh, c.drawn);
        engine.GetScene().DestroyImmediate(o);
    }
}

// Instances of one mesh split between near and far would draw twice; where the far mesh saves
// little, the far ones join the near batch, and where it saves much they keep it.
TEST_F(RenderQueueTest, FarMeshesSavingLessThanADrawJoinTheirNearInstances) {
    const size_t worth = RenderQueue::kTrianglesWorthADraw;
    MeshRef slightlyCheaper = MakeBox({1, 1, 1});
    MeshBuilder detailed;
    for (size_t i = 0; i < worth / 12; ++i) detailed.Box({1, 1, 1});
    MeshRef near = detailed.Build("near");
    ASSERT_LT(near->TriangleCount(), slightlyCheaper->TriangleCount() + worth);
    for (size_t i = 0; i < worth / 12; ++i) detailed.Box({1, 1, 1});
    MeshRef nearMuchDearer = detailed.Build("dearer");
    struct Case {
        const char* name;
        MeshRef near;
        std::vector<float> depths;
        size_t batches, farInstances;
    } cases[] = {
        {"small saving, mixed", near, {20, 60, 70}, 1, 0},
        {"small saving, all far", near, {60, 70}, 1, 2},
        {"large saving, mixed", nearMuchDearer, {20, 60, 70}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneObject*> made;
        for (float z : c.depths) {
            SceneObject& o = Add({0, 0, z}, c.near, plain).Object();
            o.GetComponent<MeshHolder>()->SetFarMesh(slightlyCheaper, 50);
            made.push_back(&o);
        }
        Build();
        EXPECT_EQ(queue.Opaque().size(), c.batches);
        size_t far = 0;
        for (const DrawBatch& b : queue.Opaque())
            if (b.mesh == slightlyCheaper.get()) far += b.instanceCount;
        EXPECT_EQ(far, c.farInstances);
        for (SceneObject* o : made) engine.GetScene().DestroyImmediate(*o);
    }
}

}  // namespace
}  // namespace lr
