// Once warm, simulating and building particle effects and trails allocates nothing. Counts
// heap allocations with a replaced global operator new; the count is only taken on the thread
// that asks for it, inside the measured window, so other tests in this executable are unaffected.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "fx_stepper.h"
#include "platform/core/engine.h"
#include "platform/render/particle_presets.h"

namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace lr {
namespace {

TEST(FxAllocation, WarmEffectsAndTrailsAllocateNothingPerFrame) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& car = scene.CreateObject("car");
    SceneObject& burning = scene.CreateObject("burning", &car);
    AddFireWithSmoke(burning);
    AddHealingStars(scene.CreateObject("stars", &car));
    AddHealingAura(scene.CreateObject("aura", &car));
    Trail& skid = AddSkidTrail(scene.CreateObject("skid", &car));
    skid.maxPoints = 64;
    ParticleEffect& coins = AddCoinBurst(scene.CreateObject("coins"));

    auto& live = FxStepper::Live(engine);
    DynamicBatch batch;
    batch.vertices.reserve(200000);  // the renderer's batch, kept across frames
    const CameraView view = ForwardView();
    auto frame = [&](int i) {
        car.Translate({0.05f * ((i / 90) % 2 ? 1.0f : -1.0f), 0, 1.0f});
        if (i % 40 == 0) {
            coins.Object().SetPosition(car.Position() + Vec3(0, 1, 5));
            coins.Play();
        }
        for (DynamicDrawable* d : live.Items()) d->Simulate(1.0f / 60.0f);
        batch.vertices.clear();
        for (DynamicDrawable* d : live.Items()) d->BuildGeometry(view, batch);
    };

    for (int i = 0; i < 600; ++i) frame(i);
    ASSERT_EQ(skid.PointCount(), 64u) << "warm-up reaches the trail's point limit";
    tAllocations = 0;
    tCounting = true;
    for (int i = 600; i < 1200; ++i) frame(i);
    tCounting = false;
    EXPECT_EQ(tAllocations, 0);
    EXPECT_GT(batch.vertices.size(), 0u);
}

}  // namespace
}  // namespace lr
