// The position shake returns its object to rest.

#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace lr {
namespace {

TEST(ShakePosition, ShakesWithinItsAmplitudeThenReturnsToRest) {
    Engine engine;
    SceneObject& cam = engine.GetScene().CreateObject("camera");
    cam.SetPosition({0, 5, -10});
    ShakePosition(cam, 0.2f, 0.2f, 0.3f);
    bool moved = false;
    for (int i = 0; i < 12; ++i) {
        engine.Frame(1 / 60.f);
        // The offset from rest is checked in every frame: x and y stay within the amplitude and z
        // is never touched.
        Vec3 d = cam.Position() - Vec3{0, 5, -10};
        EXPECT_LE(std::fabs(d.x), 0.2f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.2f + 1e-5f);
        EXPECT_FLOAT_EQ(d.z, 0);
        moved |= d.LengthSquared() > 0;
    }
    // A shake that did nothing would pass the limits above, so some movement is required.
    EXPECT_TRUE(moved);
    for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.f);
    // Compared exactly, so no rounding remainder of the shake may stay behind.
    EXPECT_EQ(cam.Position(), (Vec3{0, 5, -10}));
}

TEST(ShakePosition, KeepsMovementMadeDuringTheShake) {
    Engine engine;
    SceneObject& cam = engine.GetScene().CreateObject("camera");
    ShakePosition(cam, 0.5f, 0.5f, 0.2f);
    for (int i = 0; i < 30; ++i) {
        // Moves one unit in each of 30 frames, which must add up to z = 30. A shake that put back
        // a saved position would lose some of it.
        cam.Translate({0, 0, 1});
        engine.Frame(1 / 60.f);
    }
    Vec3 p = cam.Position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 30, 1e-4);
}

}  // namespace
}  // namespace lr
