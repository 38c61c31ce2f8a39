// A frame on a surface that keeps its pixels redraws only the rectangle it changed: a scene with
// a box, a particle and a label under a UI. Each change must redraw the part it says (or the
// whole screen) and leave the picture the same, to the bit, as a frame drawn whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/demo_scene.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/ui/text.h"
#include "support/offscreen_gl.h"
#include "ui_fixture.h"

namespace lr {
namespace {

// A soft spot a few units ahead of the camera, moved by `offset`.
class Spot final : public ComponentOf<Spot>, public DynamicDrawable {
  public:
    Vec3 offset;
    void Simulate(float) override {}
    void BuildGeometry(const CameraView& view, DynamicBatch& out) override {
        Vec3 c = view.position + view.forward * 6 + offset;
        Vec3 r = view.right * 0.3f, u = view.up * 0.3f;
        Vec3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const Vec2 shape[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) out.vertices.push_back({p[i], shape[i], {1, 0.6f, 0, 1}});
    }

  protected:
    void OnEnable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Add(this); }
    void OnDisable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this); }
};

// A skid mark on the ground under the camera, running from behind it to ahead, as a car's
// trail does when the car has gone on.
class Strip final : public ComponentOf<Strip>, public DynamicDrawable {
  public:
    Color color{0.1f, 0.1f, 0.1f, 0.6f};
    void Simulate(float) override {}
    void BuildGeometry(const CameraView&, DynamicBatch& out) override {
        const Vec3 p[4] = {
            {0.2f, -1.9f, -4}, {0.8f, -1.9f, -4}, {0.8f, -1.9f, 12}, {0.2f, -1.9f, 12}};
        for (int i : {0, 2, 1, 0, 3, 2}) out.vertices.push_back({p[i], {0, 0}, color});
    }

  protected:
    void OnEnable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Add(this); }
    void OnDisable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this); }
};

class PartialRedrawTest : public testing::UiFixture {
  protected:
    void SetUp() override {
        std::string why;
        window_ = lr::testing::OffscreenWindow(&why, 360, 640);
        if (!window_) GTEST_SKIP() << "no offscreen GL here: " << why;
        engine.AddSystem(render);
        ui.UseRenderSystem(render);
        engine.SetSurfaceKeepsPixels(true);
        size_ = window_->DrawableSize();
        canvas_ = &MakeCanvas(size_);

        SceneObject& eye = GetScene().CreateObject("Camera");
        eye.SetTag("MainCamera");
        camera_ = &eye.AddComponent<Camera>();
        const MeshRef boxMesh = MakeBox({1, 1, 1});
        const MaterialRef boxMaterial = demo::MakeMaterial({0.2f, 0.5f, 0.9f});
        box_ = &demo::AddRenderer(GetScene(), "Box", boxMesh, boxMaterial, {-1.5f, -1, 8});
        // One draw with the box: the batch gains an instance when it shows.
        twin_ = &demo::AddRenderer(GetScene(), "Twin", boxMesh, boxMaterial, {1.5f, -1, 9});
        twin_->Object().SetActive(false);
        // A draw of its own, behind the box at first.
        crate_ = &demo::AddRenderer(GetScene(), "Crate", MakeBox({0.8f, 0.8f, 0.8f}),
                                    demo::MakeMaterial({0.8f, 0.5f, 0.2f}), {-0.6f, -1, 11});
        crate_->Object().SetActive(false);
        demo::AddRenderer(GetScene(), "Ground", MakeBox({40, 0.2f, 60}),
                          demo::MakeMaterial({0.3f, 0.6f, 0.3f}), {0, -2, 20});
        // Dynamic triangles in one list with the spot's, reaching behind the camera.
        strip_ = &GetScene().CreateObject("Strip").AddComponent<Strip>();
        spot_ = &GetScene().CreateObject("Spot").AddComponent<Spot>();
        extra_ = &GetScene().CreateObject("Extra").AddComponent<Spot>();
        extra_->offset = {1.2f, -0.8f, 0};
        extra_->Object().SetActive(false);
        SceneObject& label = MakeRect(*canvas_, "Label", {0.5f, 0.5f}, {0, 300}, {400, 80});
        label_ = &label.AddComponent<UiText>("12", 48, Color::White());
        SceneObject& panel = MakeRect(*canvas_, "Panel", {0.5f, 0.5f}, {0, -400}, {300, 120});
        panel_ = &panel.AddComponent<UiImage>(Color{0.1f, 0.1f, 0.1f, 0.8f});
        SceneObject& mark = MakeRect(*canvas_, "Mark", {0.5f, 0.5f}, {0, 60}, {16, 16});
        mark_ = &mark.AddComponent<UiImage>(Color::White());
        for (int i = 0; i < RenderSystem::kFramesDrawnFirst + 1; ++i) Frame();
    }
    void TearDown() override {
        if (!window_) return;
        ui.DetachRenderSystem();
        engine.RemoveSystem(render);
    }
    Image Pixels() const {
        return ScreenCapture::ReadFramebuffer(static_cast<int>(size_.x), static_cast<int>(size_.y));
    }

    RenderSystem render;
    Window* window_ = nullptr;
    Vec2 size_;
    SceneObject* canvas_ = nullptr;
    Camera* camera_ = nullptr;
    Renderer* box_ = nullptr;
    Renderer* twin_ = nullptr;   // off at first
    Renderer* crate_ = nullptr;  // off at first
    Spot* spot_ = nullptr;
    Spot* extra_ = nullptr;  // a particle more, off at first
    Strip* strip_ = nullptr;
    UiText* label_ = nullptr;
    UiImage* panel_ = nullptr;
    UiImage* mark_ = nullptr;  // a corner mark that changes with every case
};

TEST_F(PartialRedrawTest, EachChangeRedrawsItsPartAndThePictureIsTheWholeDraws) {
    struct Case {
        const char* what;
        std::function<void()> change;
        float largestShare;  // of the screen redrawn; 1 = whole
    };
    const Case cases[] = {
        {"only the particle moves",
         [&] {
             spot_->offset = {0.4f, 0.2f, 0};
         },
         0.1f},
        {"the skid mark fades", [&] { strip_->color.a = 0.3f; }, 0.3f},
        {"a particle appears", [&] { extra_->Object().SetActive(true); }, 0.1f},
        {"it goes again", [&] { extra_->Object().SetActive(false); }, 0.1f},
        {"the label's text changes", [&] { label_->text = "11"; }, 0.1f},
        {"a quad disappears", [&] { panel_->Object().SetActive(false); }, 0.25f},
        {"the quad appears again", [&] { panel_->Object().SetActive(true); }, 0.25f},
        {"an instance moves",
         [&] {
             box_->Object().SetPosition({-1.2f, -1, 8});
         },
         0.2f},
        {"a box like it appears", [&] { twin_->Object().SetActive(true); }, 0.3f},
        {"it goes again", [&] { twin_->Object().SetActive(false); }, 0.3f},
        {"a box of its own appears", [&] { crate_->Object().SetActive(true); }, 0.3f},
        {"it comes before the first box",
         [&] {
             crate_->Object().SetPosition({-0.6f, -1, 5});
         },
         0.3f},
        {"it goes", [&] { crate_->Object().SetActive(false); }, 0.3f},
        {"the camera moves",
         [&] {
             camera_->Object().SetPosition({0, 0.05f, 0});
         },
         1},
        {"the screen shrinks", [&] { engine.SetScreenSize(size_ * 0.5f); }, 1},
        {"the screen grows back", [&] { engine.SetScreenSize(size_); }, 1},
        {"a fresh picture is asked for", [&] { engine.RequestFreshPicture(); }, 1},
    };
    float grey = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A small change beside each case's own: a change left out of the rectangle shows in
        // the pixels rather than leaving nothing to redraw.
        grey -= 0.05f;
        mark_->color = {grey, grey, grey, 1};
        c.change();
        Frame();
        ASSERT_FALSE(render.LastFrameReused());
        const float share = render.LastFrameDrawnShare();
        if (c.largestShare < 1) {
            EXPECT_GT(share, 0);
            EXPECT_LT(share, c.largestShare);
        } else {
            EXPECT_EQ(share, 1);
        }
        Image part = Pixels();
        // The same inputs drawn whole.
        engine.RequestFreshPicture();
        Frame();
        EXPECT_EQ(render.LastFrameDrawnShare(), 1);
        EXPECT_TRUE(Pixels().rgba == part.rgba);
    }
}

TEST_F(PartialRedrawTest, ASurfaceThatDoesNotKeepItsPixelsIsDrawnWholeEveryFrame) {
    engine.SetSurfaceKeepsPixels(false);
    for (int i = 0; i < 3; ++i) {
        spot_->offset = {0.1f * static_cast<float>(i + 1), 0, 0};
        Frame();
        EXPECT_EQ(render.LastFrameDrawnShare(), 1) << i;
    }
    EXPECT_EQ(render.FramesDrawnInPart(), 0);
}

}  // namespace
}  // namespace lr
