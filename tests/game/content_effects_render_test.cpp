// The effect presets drawn over the demo highway on an offscreen GL context: flames glow,
// stars and coins brighten, skid trails darken the road. Set LR_FX_PNG=<file> to keep the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "content/effects/particle_presets.h"
#include "platform/image/png.h"
#include "platform/render/demo_scene.h"
#include "platform/render/render_fixture.h"

namespace lr {
namespace {

using testing::RenderFixture;

// Effects are judged by comparing the same screen spots in two frames of one scene, so the test
// must set `camera` before it samples anything.
class FxRenderTest : public RenderFixture {
  protected:
    // Samples the mean colour of a small square around the screen position of `world`.
    Color Around(const Image& frame, Vec3 world, int radius = 3) {
        Vec2 p = camera->WorldToScreenPoint(world);
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = int(p.y) - radius; y <= int(p.y) + radius; ++y)
            for (int x = int(p.x) - radius; x <= int(p.x) + radius; ++x) {
                // Pixels off the frame are neither summed nor counted, so a square cut by the edge
                // averages only its visible part.
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                sum = sum + PixelAt(frame, x, y);
                ++n;
            }
        // With the whole square off screen n stays 0, and the zero colour is returned instead of
        // dividing by it. The default radius of 3 averages up to 7 x 7 = 49 pixels.
        return n ? sum * (1.0f / static_cast<float>(n)) : sum;
    }

    Camera* camera = nullptr;
};

TEST_F(FxRenderTest, PresetsDrawOverTheHighway) {
    Scene& scene = GetScene();
    demo::DemoScene demo = demo::BuildDemoScene(scene);
    camera = demo.camera;

    // A burning car, a healed car, a coin burst and two skid marks from a car that swerved.
    Vec3 burningAt = demo.cars[0]->Object().Position() + Vec3(0, 1.1f, 0);
    SceneObject& fire = scene.CreateObject("Burning");
    fire.SetPosition(burningAt);
    AddFireWithSmoke(fire);

    SceneObject& healed = demo.cars[1]->Object();
    SceneObject& stars = scene.CreateObject("Stars", &healed);
    stars.SetLocalPosition({0, 1.2f, 0});
    AddHealingStars(stars);
    SceneObject& aura = scene.CreateObject("Aura", &healed);
    aura.SetLocalPosition({0, 0.05f, 0});
    AddHealingAura(aura);

    Vec3 coinAt{-3.2f, 1.4f, 5.0f};
    SceneObject& coins = scene.CreateObject("Coins");
    coins.SetPosition(coinAt);
    ParticleEffect& burst = AddCoinBurst(coins);

    SceneObject& swerve = scene.CreateObject("Swerve");
    swerve.SetPosition({4.6f, 0, -3.0f});
    std::vector<Trail*> skids;
    // Both anchors are children of `swerve`, 0.8 to either side, so moving and turning the parent
    // draws the two marks together.
    for (float side : {-0.8f, 0.8f}) {
        SceneObject& anchor = scene.CreateObject("Skid", &swerve);
        anchor.SetLocalPosition({side, 0, 0});
        skids.push_back(&AddSkidTrail(anchor));
    }

    // 45 steps of 1/60 s simulate 0.75 s. t ends at 44/45, which leaves the swerve near x 2.5, z
    // 8.7; the squared term makes it drift sideways slowly at first.
    for (int frame = 0; frame < 45; ++frame) {
        float t = static_cast<float>(frame) / 45.0f;
        swerve.SetPosition({4.6f - 2.2f * t * t, 0, -3.0f + 12.0f * t});
        swerve.SetEulerAngles({0, -20.0f * t, 0});
        // Started before step 36 runs, the burst has had 9 steps, 0.15 s, when the frame is
        // captured.
        if (frame == 36) burst.Play();
        engine.Frame(1.0f / 60.0f);
    }
    Image withFx = RenderFrame();
    ASSERT_TRUE(withFx.IsValid());
    // Written ahead of the brightness checks, so the picture is kept even when one of them fails.
    if (const char* path = std::getenv("LR_FX_PNG")) {
        auto png = EncodePng(withFx);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    Vec3 skidPoint = skids[0]->PointPosition(skids[0]->PointCount() / 2);
    // The cars stay active, so the two frames differ by the effects alone; switching off `swerve`
    // takes both skid anchors with it.
    for (SceneObject* o : {&fire, &stars, &aura, &coins, &swerve}) o->SetActive(false);
    Image plain = RenderFrame();
    ASSERT_TRUE(plain.IsValid());

    Color flame = Around(withFx, burningAt + Vec3(0, 0.4f, 0)),
          flameBase = Around(plain, burningAt + Vec3(0, 0.4f, 0));
    EXPECT_GT(Brightness(flame), Brightness(flameBase) + 0.1f) << "fire glows";

    Vec3 healedTop = healed.Position() + Vec3(0, 1.6f, 0);
    EXPECT_GT(Brightness(Around(withFx, healedTop, 8)),
              Brightness(Around(plain, healedTop, 8)) + 0.03f)
        << "healing stars brighten the car";
    EXPECT_GT(Brightness(Around(withFx, coinAt, 6)), Brightness(Around(plain, coinAt, 6)) + 0.05f)
        << "the coin burst flashes";
    // Radius 1 keeps the sample to 3 x 3 pixels, since a wider square could mix bare road into the
    // mark and weaken the difference.
    EXPECT_LT(Brightness(Around(withFx, skidPoint, 1)),
              Brightness(Around(plain, skidPoint, 1)) - 0.08f)
        << "skid marks darken the road";
}

}  // namespace
}  // namespace lr
