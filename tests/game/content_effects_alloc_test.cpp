// Once warm, simulating and building particle effects and trails allocates nothing. Counts
// heap allocations with a replaced global operator new (plain malloc/free, as the library's
// own); the count is only taken on the thread that asks for it, inside the measured window.
// Sanitizer builds keep their own allocator, with its new/delete checks, and skip the count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "content/effects/particle_presets.h"
#include "platform/core/engine.h"
#include "platform/render/fx_stepper.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LR_FX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LR_FX_SANITIZED 1
#endif

namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

// Every non-aligned form is replaced so that allocation and release always pair up (the
// sanitizers check that), whichever form the library picks.
[[maybe_unused]] void* CountedAlloc(std::size_t size) noexcept {
    if (tCounting) ++tAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

#ifndef LR_FX_SANITIZED
void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace lr {
namespace {

TEST(FxAllocation, WarmEffectsAndTrailsAllocateNothingPerFrame) {
#ifdef LR_FX_SANITIZED
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#endif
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
