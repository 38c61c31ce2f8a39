#include "platform/render/still_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/render_view.h"
#include "platform/render/renderer.h"

namespace lr {
namespace {

using Use = StillScene::Use;

// Which renderers go into the backdrop of a still view, and when the backdrop goes stale.
class StillSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 8; ++i) scenery.push_back(&Add({static_cast<float>(i) * 3, 0, 10}));
        view.width = 720;
        view.height = 1280;
    }
    Renderer& Add(Vec3 position, BlendMode blend = BlendMode::Opaque) {
        SceneObject& o = engine.GetScene().CreateObject("R");
        o.SetPosition(position);
        o.AddComponent<MeshHolder>(box);
        auto material = std::make_shared<Material>();
        material->blend = blend;
        return o.AddComponent<Renderer>(material);
    }
    Use Frame() {
        return still.Update(engine.GetScene().Extension<LiveList<Renderer>>().Items(), view);
    }
    /// Frames until the scene settles: the first use other than None.
    Use Settle(int limit = 40) {
        for (int i = 0; i < limit; ++i)
            if (Use use = Frame(); use != Use::None) return use;
        return Use::None;
    }
    static bool Has(const std::vector<Renderer*>& list, const Renderer* r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    }

    Engine engine;
    MeshRef box = MakeBox({1, 1, 1});
    std::vector<Renderer*> scenery;
    StillView view;
    StillScene still;
};

TEST_F(StillSceneTest, AStillSceneIsDrawnOnceThenReusedWhileMovingAndBlendedOnesStayLive) {
    Renderer& car = Add({0, 0, 20});
    Renderer& glass = Add({0, 1, 20}, BlendMode::Alpha);
    Use use = Use::None;
    int frames = 0;
    for (; frames < 40 && use == Use::None; ++frames) {
        car.Object().SetPosition({0, 0, 20.0f + static_cast<float>(frames)});
        use = Frame();
    }
    EXPECT_EQ(use, Use::Redraw);
    EXPECT_GT(frames, StillScene::kSettleFrames);
    EXPECT_EQ(still.Still().size(), scenery.size());
    for (Renderer* r : scenery) EXPECT_TRUE(Has(still.Still(), r));
    EXPECT_TRUE(Has(still.Live(), &car));
    EXPECT_TRUE(Has(still.Live(), &glass));

    for (int f = 0; f < 5; ++f) {
        car.Object().SetPosition({0, 0, 41.0f + static_cast<float>(f)});
        EXPECT_EQ(Frame(), Use::Reuse);
    }
    // A new renderer is drawn live over the backdrop, which stays good.
    Renderer& coin = Add({2, 1, 12});
    EXPECT_EQ(Frame(), Use::Reuse);
    EXPECT_TRUE(Has(still.Live(), &coin));
}

TEST_F(StillSceneTest, ABackdropRendererThatChangesOrGoesIsDrawnLiveFromAFreshBackdrop) {
    ASSERT_EQ(Settle(), Use::Redraw);
    EXPECT_EQ(Frame(), Use::Reuse);

    scenery[0]->Object().SetPosition({0, 2, 10});  // moved: it would leave its old picture
    EXPECT_EQ(Frame(), Use::Redraw);
    EXPECT_TRUE(Has(still.Live(), scenery[0]));
    EXPECT_FALSE(Has(still.Still(), scenery[0]));

    scenery[1]->GetMaterial().color = Color::Magenta();  // its own material, recoloured
    EXPECT_EQ(Frame(), Use::Redraw);
    EXPECT_TRUE(Has(still.Live(), scenery[1]));

    scenery[2]->Object().SetActive(false);  // gone
    EXPECT_EQ(Frame(), Use::Redraw);
    EXPECT_FALSE(Has(still.Still(), scenery[2]));
    EXPECT_FALSE(Has(still.Live(), scenery[2]));

    // Too few still ones left for a backdrop: the whole scene is drawn.
    for (int i = 3; i < 8; ++i) scenery[static_cast<size_t>(i)]->Object().SetActive(false);
    EXPECT_EQ(Frame(), Use::None);
}

TEST_F(StillSceneTest, AnyChangeOfViewOrLookDropsTheBackdropUntilTheSceneSettlesAgain) {
    auto changes = std::vector<std::pair<const char*, void (*)(StillView&)>>{
        {"camera moved", [](StillView& v) { v.position.x += 0.01f; }},
        {"view turned", [](StillView& v) { v.viewProjection.m[0][0] += 0.01f; }},
        {"window resized", [](StillView& v) { v.width = 1280; }},
        {"scene dimmed", [](StillView& v) { v.brightness = 0.5f; }},
        {"fog changed", [](StillView& v) { v.settings[20] += 1; }},
    };
    for (auto& [what, change] : changes) {
        still.Reset();
        ASSERT_EQ(Settle(), Use::Redraw) << what;
        change(view);
        int frames = 0;
        Use use = Use::None;
        for (; frames < 40 && use == Use::None; ++frames) use = Frame();
        EXPECT_EQ(use, Use::Redraw) << what;
        EXPECT_GT(frames, StillScene::kSettleFrames) << what;
    }
}

// Where live things can meet the backdrop in depth: a camera at the origin looking along +Z.
TEST(ScreenRectsTest, BoxesAndTrianglesCoverTheirPartOnScreenMergedWhereTheyOverlap) {
    Engine engine;
    engine.SetScreenSize({400, 800});
    Camera& camera = engine.GetScene().CreateObject("Camera").AddComponent<Camera>();
    const Mat4 viewProjection = RenderView::FromCamera(camera).viewProjection;

    ScreenRects rects(viewProjection, 400, 800);
    rects.AddBox({{0, 0, 10}, {0.5f, 0.5f, 0.5f}});  // small, in the middle
    rects.AddBox({{0, 0, -10}, {1, 1, 1}});          // behind the camera: nothing
    // A strip on the ground from ahead to behind the eye covers the bottom of the screen, not
    // all of it.
    const Vec3 strip[] = {{-0.5f, -3, 20}, {0.5f, -3, 20}, {0.5f, -3, -5}};
    rects.AddTriangles(strip, 3, sizeof(Vec3));
    std::vector<PixelRect> all = rects.Merged(8);
    ASSERT_EQ(all.size(), 2u);
    const PixelRect& box = all[0];
    EXPECT_LT(box.x1 - box.x0, 100);
    EXPECT_GT(box.x0, 150);
    EXPECT_GT(box.y0, 300);
    EXPECT_LT(box.y1, 500);
    const PixelRect& ground = all[1];
    EXPECT_EQ(ground.y0, 0);
    EXPECT_LT(ground.y1, 400);

    // A box around the eye may cover anything; overlapping rectangles become one.
    ScreenRects near(viewProjection, 400, 800);
    near.AddBox({{0, 0, 10}, {0.5f, 0.5f, 0.5f}});
    near.AddBox({{0, 0, 0}, {1, 1, 1}});
    all = near.Merged(8);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].x0, 0);
    EXPECT_EQ(all[0].y1, 800);

    // Past the limit the rectangles become the one around them.
    ScreenRects many(viewProjection, 400, 800);
    for (int i = 0; i < 5; ++i)
        many.AddBox({{static_cast<float>(i) * 3 - 6, 0, 20}, {0.2f, 0.2f, 0.2f}});
    EXPECT_EQ(many.Merged(8).size(), 5u);
    EXPECT_EQ(many.Merged(3).size(), 1u);
}

}  // namespace
}  // namespace lr
