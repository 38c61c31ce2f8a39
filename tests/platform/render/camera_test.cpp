#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace lr {
namespace {

// Headless: no window, no GL; the camera maths only needs the engine's screen size.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { engine.SetScreenSize({800, 400}); }
    Camera& AddCamera(const char* tag, Vec3 position, Vec3 euler = {}) {
        SceneObject& o = engine.GetScene().CreateObject("Camera");
        o.SetTag(tag);
        o.SetPosition(position);
        o.SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(CameraTest, WorldToViewportTable) {
    Camera& cam = AddCamera("MainCamera", {0, 2, -10});
    struct Case {
        Vec3 world;
        float x, y, z;  // expected viewport; NAN = only the sign/side is checked below
    } cases[] = {
        {{0, 2, 0}, 0.5f, 0.5f, 10},  // straight ahead
        {{0, 2, 90}, 0.5f, 0.5f, 100},
    };
    for (const Case& c : cases) {
        Vec3 v = cam.WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.x, 1e-4f);
        EXPECT_NEAR(v.y, c.y, 1e-4f);
        EXPECT_NEAR(v.z, c.z, 1e-3f);
    }
    EXPECT_GT(cam.WorldToViewportPoint({3, 2, 0}).x, 0.5f);    // right
    EXPECT_LT(cam.WorldToViewportPoint({-3, 2, 0}).x, 0.5f);   // left
    EXPECT_GT(cam.WorldToViewportPoint({0, 4, 0}).y, 0.5f);    // above
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, 0}).y, 0.5f);    // below
    EXPECT_LT(cam.WorldToViewportPoint({0, 2, -20}).z, 0.0f);  // behind

    // The top edge of the view: half the vertical field of view above the axis.
    float t = std::tan(cam.fieldOfView * 0.5f * kDegToRad);
    EXPECT_NEAR(cam.WorldToViewportPoint({0, 2 + 10 * t, 0}).y, 1.0f, 1e-4f);
    // The right edge: the aspect (2:1 here) widens it.
    EXPECT_NEAR(cam.WorldToViewportPoint({10 * t * 2, 2, 0}).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForward) {
    Camera& cam = AddCamera("MainCamera", {0, 0, 0}, {0, 90, 0});  // yaw right: looks along +X
    Vec3 ahead = cam.WorldToViewportPoint({5, 0, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 5, 1e-4f);
    EXPECT_GT(cam.WorldToViewportPoint({5, 0, -1}).x, 0.5f);  // -Z is on its right

    Camera& down = AddCamera("Other", {0, 10, 0}, {90, 0, 0});  // pitched straight down
    EXPECT_NEAR(down.WorldToViewportPoint({0, 0, 0}).z, 10, 1e-3f);
    EXPECT_GT(down.WorldToViewportPoint({0, 0, 1}).y, 0.5f);  // forward is up the screen
}

TEST_F(CameraTest, ScreenAndViewportConvertBothWays) {
    Camera& cam = AddCamera("MainCamera", {0, 0, 0});
    struct Case {
        Vec2 screen, viewport;
    } cases[] = {{{0, 0}, {0, 1}}, {{800, 400}, {1, 0}}, {{400, 100}, {0.5f, 0.75f}}};
    for (const Case& c : cases) {
        Vec2 v = cam.ScreenToViewportPoint(c.screen);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
    }
    Vec2 centre = cam.WorldToScreenPoint({0, 0, 7});
    EXPECT_NEAR(centre.x, 400, 1e-2f);
    EXPECT_NEAR(centre.y, 200, 1e-2f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 7}).y, 200);  // up in the world is up the screen
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
}

TEST_F(CameraTest, MainPrefersTheTaggedLiveCamera) {
    Scene& scene = engine.GetScene();
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera& plain = AddCamera("Untagged", {});
    EXPECT_EQ(Camera::Main(scene), &plain);
    Camera& main = AddCamera("MainCamera", {});
    EXPECT_EQ(Camera::Main(scene), &main);
    main.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &plain);
    plain.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
    SceneObject& t = scene.CreateTemplate("CameraTemplate");
    t.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

}  // namespace
}  // namespace lr
