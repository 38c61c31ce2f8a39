// The 3D scene is not drawn in the rows at the screen's edges that opaque UI will cover: the
// scene as it stands before the UI is read back, a green wall behind every element and a red
// clear colour the wall hides, so red marks each pixel the scene was left out of.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/demo_scene.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_capture.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "support/offscreen_gl.h"
#include "ui_fixture.h"

namespace lr {
namespace {

// Reads the frame after the scene and before the UI (added before the UI's overlay).
class SceneBeforeUi final : public OverlayDrawer {
  public:
    Image frame;
    void DrawOverlay(Engine&, int width, int height) override {
        frame = ScreenCapture::ReadFramebuffer(width, height);
    }
};

class UiOcclusionTest : public testing::UiFixture {
  protected:
    void SetUp() override {
        std::string why;
        window_ = lr::testing::OffscreenWindow(&why, 360, 640);
        if (!window_) GTEST_SKIP() << "no offscreen GL here: " << why;
        engine.AddSystem(render);
        engine.AddSystem(capture);
        render.AddOverlay(before);
        ui.UseRenderSystem(render);
        canvas = &MakeCanvas(window_->DrawableSize());

        RenderSettings& settings = GetScene().Extension<RenderSettings>();
        settings.fog = false;
        settings.skyTopColor = settings.skyHorizonColor = {1, 0, 0};
        SceneObject& eye = GetScene().CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        MaterialRef green = demo::MakeMaterial({0, 1, 0});
        green->unlit = true;
        demo::AddRenderer(GetScene(), "Wall", MakeBox({60, 60, 1}), green, {0, 0, 8});
    }
    void TearDown() override {
        ui.DetachRenderSystem();
        render.RemoveOverlay(before);
        engine.RemoveSystem(capture);
        engine.RemoveSystem(render);
    }
    // A frame whose scene is drawn before its UI is built leaves out the rows the UI covered
    // the frame before: the first frame with a bar draws the scene whole.
    Image RenderFrame() {
        Frame();
        return RenderNextFrame();
    }
    Image RenderNextFrame() {
        Image result;
        capture.Request([&](Image image) { result = std::move(image); });
        Frame();
        return result;
    }
    UiImage& AddImage(const char* name, Vec2 position, Vec2 size, Color color) {
        SceneObject& o = MakeRect(*canvas, name, {0.5f, 0.5f}, position, size);
        return o.AddComponent<UiImage>(color);
    }
    static bool Punched(const Image& scene, int x, int y) {
        auto p = scene.Pixel(x, y);
        return p[0] > 200 && p[1] < 50;
    }
    RenderSystem render;
    ScreenCapture capture;
    SceneBeforeUi before;
    SceneObject* canvas = nullptr;
    Window* window_ = nullptr;
};

TEST_F(UiOcclusionTest, RowsThatOpaqueBarsCoverEdgeToEdgeAreLeftOutOfTheScene) {
    // A bar across the bottom off whole pixels, with a bar under its top edge that does not
    // reach the right edge; two bars across the top, one on the other's lower part. Each is
    // opaque: the rows in them are never seen.
    const Vec2 screen = window_->DrawableSize();
    const float unit = 1280.0f / screen.y;  // canvas units per pixel
    AddImage("Bottom", {0, -640 + 45.3f * unit}, {2000, 90.6f * unit}, {0, 0, 1, 1});
    AddImage("Short", {-700, -640 + 95 * unit}, {2000, 10 * unit}, {1, 1, 1, 1});
    AddImage("Top", {0, 640 - 20 * unit}, {2000, 40 * unit}, {0, 0.5f, 1, 1});
    AddImage("UnderTop", {0, 640 - 50 * unit}, {2000, 30 * unit}, {1, 0.5f, 0, 1});
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    ASSERT_TRUE(before.frame.IsValid());
    auto rowPunched = [&](int y) { return Punched(before.frame, frame.width / 2, y); };
    auto firstSceneRow = [&] {
        int y = 0;
        while (y < frame.height && rowPunched(y)) ++y;
        return y;
    };
    auto lastSceneRow = [&] {
        int y = frame.height - 1;
        while (y >= 0 && rowPunched(y)) --y;
        return y;
    };
    EXPECT_EQ(firstSceneRow(), 65);
    // The bottom bar's top edge lies 90.6 pixels up: the row whose centre is 91.5 up shows.
    EXPECT_EQ(lastSceneRow(), frame.height - 92);
    for (int y = 0; y < frame.height; ++y) {
        bool punched = rowPunched(y);
        for (int x : {0, frame.width / 3, frame.width - 1})
            ASSERT_EQ(Punched(before.frame, x, y), punched) << x << "," << y;
    }
    // The rows left out are painted by the bars, so the frame is the same to the bit as one
    // whose scene was drawn everywhere.
    render.SetOverlayOcclusion(false);
    Image drawnEverywhere = RenderFrame();
    EXPECT_EQ(firstSceneRow(), 0);
    EXPECT_EQ(lastSceneRow(), frame.height - 1);
    EXPECT_TRUE(drawnEverywhere.rgba == frame.rgba);
}

TEST_F(UiOcclusionTest, BarsThatLetTheSceneShowThroughLeaveItWhole) {
    // Across the bottom: translucent, faded by its group, two pixels short of the left edge;
    // across the top a rounded bar, whose corners are blended.
    const Vec2 screen = window_->DrawableSize();
    const float unit = 1280.0f / screen.y;
    AddImage("Translucent", {0, -640 + 20 * unit}, {2000, 40 * unit}, {0, 0, 1, 0.98f});
    AddImage("Faded", {0, -640 + 60 * unit}, {2000, 40 * unit}, {1, 1, 0, 1})
        .Object()
        .GetComponent<UiRect>()
        ->alpha = 0.99f;
    AddImage("Short", {640 + 2 * unit, -640 + 100 * unit}, {2000, 40 * unit}, {1, 1, 1, 1});
    AddImage("Rounded", {0, 640 - 20 * unit}, {720, 40 * unit}, {1, 0.5f, 0, 1}).cornerRadius = 8;
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    int punched = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x : {0, 1, frame.width / 2, frame.width - 1})
            punched += Punched(before.frame, x, y);
    EXPECT_EQ(punched, 0);
    render.SetOverlayOcclusion(false);
    EXPECT_TRUE(RenderFrame().rgba == frame.rgba);
}

TEST_F(UiOcclusionTest, AFrameWhoseSceneIsCapturedIsDrawnWhole) {
    const float unit = 1280.0f / window_->DrawableSize().y;
    AddImage("Banner", {0, -640 + 50 * unit}, {2000, 100 * unit}, {0, 0, 1, 1});
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    const int banner = frame.height - 10;
    EXPECT_TRUE(Punched(before.frame, frame.width / 2, banner));

    SceneCapture::Slot shot = GetScene().Extension<SceneCapture>().Request();
    Image captured = RenderNextFrame();
    ASSERT_TRUE(shot->drawn);
    EXPECT_FALSE(Punched(before.frame, frame.width / 2, banner));
    EXPECT_TRUE(captured.rgba == frame.rgba);
    // The next frame leaves the rows out again.
    RenderNextFrame();
    EXPECT_TRUE(Punched(before.frame, frame.width / 2, banner));
}

TEST_F(UiOcclusionTest, TheFrameABarGoesInShowsTheSceneUnderIt) {
    const float unit = 1280.0f / window_->DrawableSize().y;
    UiImage& banner = AddImage("Banner", {0, -640 + 50 * unit}, {2000, 100 * unit}, {0, 0, 1, 1});
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    const int row = frame.height - 10;
    ASSERT_TRUE(Punched(before.frame, frame.width / 2, row));
    // The scene is drawn before the UI is built, leaving out the rows the banner covered; once
    // the UI is built without it, those rows are drawn in the same frame.
    banner.Object().SetActive(false);
    Image gone = RenderNextFrame();
    auto p = gone.Pixel(gone.width / 2, row);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
}

}  // namespace
}  // namespace lr
