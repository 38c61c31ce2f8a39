// The game's effect presets: fire with smoke, the coin burst and the skid trail, stepped frame by
// frame at 1/60 s without GL.

#include <gtest/gtest.h>

#include "content/effects/crash_effects.h"
#include "content/effects/particle_presets.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/render/fx_stepper.h"

namespace lr {
namespace {

// Each test builds a preset in a live scene, runs whole frames through the engine, then reads
// particle counts, batch geometry or trail state from the components. Frame counts are derived
// from the presets' own settings where a test waits for an effect to end, so retuning a duration
// moves the wait with it. Child objects carry the secondary effects, and the tests reach them by
// index, so the order of children matters.
constexpr float kDt = 1.0f / 60.0f;

// The engine is declared before the scene reference bound to it. The stepper is destroyed before
// the engine, so TearDown unregisters it while both still exist.
class EffectPresets : public ::testing::Test {
  protected:
    void SetUp() override { engine.AddSystem(stepper); }
    void TearDown() override { engine.RemoveSystem(stepper); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    FxStepper stepper;
};

TEST_F(EffectPresets, AFireAndItsSmokeStopWithTheCarAndBurnAgainOnReuse) {
    SceneObject& car = scene.CreateObject("car");
    ParticleEffect& fire = AddFireWithSmoke(scene.CreateObject("burning", &car));
    ParticleEffect* smoke = fire.Object().Child(0).GetComponent<ParticleEffect>();
    ASSERT_NE(smoke, nullptr);
    Frames(30);
    EXPECT_GT(fire.ParticleCount(), 0u);
    EXPECT_GT(smoke->ParticleCount(), 0u);
    car.SetActive(false);
    // No frame runs after the deactivation, so switching the parent off must itself empty both
    // effects. The counts are unsigned, so a zero sum means both are zero.
    EXPECT_EQ(fire.ParticleCount() + smoke->ParticleCount(), 0u);
    car.SetActive(true);
    Frames(10);
    EXPECT_GT(fire.ParticleCount(), 0u) << "a fire riding on a reused car burns again";
}

TEST_F(EffectPresets, TheWrecksFireIsLargerAndRisesFromACarOnItsRoof) {
    SceneObject& plainCar = scene.CreateObject("plain");
    ParticleEffect& plain = AddFireWithSmoke(scene.CreateObject("fire", &plainCar));
    SceneObject& wreck = scene.CreateObject("wreck");
    wreck.SetPosition({0, 0, 20});
    wreck.SetEulerAngles({0, 0, 180});  // on its roof
    SceneObject& burning = scene.CreateObject("burning", &wreck);
    ParticleEffect& fire = AddFireWithSmoke(burning);
    EnlargeFire(burning);
    ParticleEffect& smoke = *burning.Child(0).GetComponent<ParticleEffect>();
    // Three seconds, to let both streams fill before their live counts are compared with rate
    // times lifetime.
    Frames(180);

    const ParticleEffect* plainSmoke = plain.Object().Child(0).GetComponent<ParticleEffect>();
    for (const ParticleEffect* fx : {&fire, &smoke}) {
        const ParticleSettings& s = fx->settings;
        const ParticleSettings& p = (fx == &fire ? plain : *plainSmoke).settings;
        EXPECT_GT(s.startSizeMin, 1.5f * p.startSizeMin) << "each sprite is larger";
        // A steady stream: the cap leaves room for every particle the rate makes in a lifetime.
        float live = s.rateOverTime * fx->Lifetime();
        // For example, 20 particles a second living 2 s make 40 live, so the cap must exceed 48
        // and the count 32.
        EXPECT_GT(static_cast<float>(s.maxParticles), live * 1.2f);
        EXPECT_GT(static_cast<float>(fx->ParticleCount()), live * 0.8f);
        DynamicBatch batch;
        const_cast<ParticleEffect*>(fx)->BuildGeometry(ForwardView(), batch);
        ASSERT_FALSE(batch.vertices.empty());
        // The wreck stands at height 0 with its local up pointing down, so particles rising along
        // local up would give a negative mean.
        EXPECT_GT(MeanPosition(batch, 0, batch.vertices.size()).y, 0.4f)
            << "flames and smoke rise from the upturned car";
    }
}

TEST_F(EffectPresets, ACoinBurstIsOverWithinItsPoolWait) {
    SceneObject& templ = scene.CreateTemplate("coinBurst");
    AddCoinBurst(templ);
    SceneObject& clone = scene.Instantiate(templ);
    auto* sparks = clone.GetComponent<ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(clone.ChildCount(), 2u);
    sparks->Play();
    Frames(1);
    EXPECT_EQ(sparks->ParticleCount(), static_cast<size_t>(CoinSparkParticles().burstCount));
    for (size_t i = 0; i < clone.ChildCount(); ++i)
        EXPECT_GT(clone.Child(i).GetComponent<ParticleEffect>()->ParticleCount(), 0u);

    // The pool's wait (the multiplier in seconds) outlasts every particle of the burst.
    int wait = static_cast<int>(sparks->settings.startLifetimeMultiplier / kDt + 0.5f);
    // The wait is rounded to the nearest frame: a multiplier of 0.5 s gives 30, and one more frame
    // steps past the end.
    Frames(wait + 1);
    EXPECT_FALSE(sparks->IsAlive());
    for (size_t i = 0; i < clone.ChildCount(); ++i)
        EXPECT_FALSE(clone.Child(i).GetComponent<ParticleEffect>()->IsAlive());
}

TEST_F(EffectPresets, ASkidTrailFadesAndRemovesItselfOnceLeftBehind) {
    SceneObject& car = scene.CreateObject("car");
    Trail& skid = AddSkidTrail(scene.CreateObject("skid", &car));
    // The handle tests false once the object is destroyed, when the skid reference may no longer
    // be used.
    Handle<SceneObject> skidObject(skid.Object());
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        car.Translate({0, 0, 1.0f});
        Frames(1);
    }
    EXPECT_GT(skid.PointCount(), 20u);
    // One second beyond the delay, so a timer that ran while attached would show as fading.
    Frames(int((skid.autoFadeDelay + 1) / kDt));
    EXPECT_FALSE(skid.IsFading()) << "no fade while riding on the car";

    skid.Object().SetParent(nullptr, true);
    // The cast drops any fraction of a frame; the two extra frames make up for it.
    Frames(int(skid.autoFadeDelay / kDt) + 2);
    EXPECT_TRUE(skid.IsFading());
    Frames(int(skid.autoFadeSeconds / kDt) + 2);
    EXPECT_FALSE(skidObject) << "destroyed once faded";
}

}  // namespace
}  // namespace lr
