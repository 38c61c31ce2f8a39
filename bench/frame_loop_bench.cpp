// Headless frame-loop cost with physics: 1,000 live behaviours (a trivial Update each) and 200
// bodies: 50 static triggers (pickups), 100 kinematic triggers moved every frame (traffic)
// that keep driving through the pickups, 50 dynamic boxes thrown up again whenever they come to
// rest, and a static floor. Prints the median frame time and the physics step's share, and the
// heap allocations per measured frame (global operator new and Bullet's allocator), counted
// after warm-up. Usage: bench_frame_loop_bench [measured frames, default 1200]

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/allocation_counter.h"

// --- Allocation counting -------------------------------------------------------------------

namespace {
// Gates the tally below, so Bullet's requests while the scene is built and warmed up go uncounted.
// Relaxed order is enough because no other data is published through either variable.
std::atomic<bool> gCountingBullet{false};
std::atomic<long> gBulletCount{0};

// Counts requests, not bytes. Memory comes from malloc rather than operator new, so main can add
// the two totals without counting a block twice.
void* BulletAlloc(size_t n) {
    if (gCountingBullet.load(std::memory_order_relaxed))
        gBulletCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

// --- The scene -----------------------------------------------------------------------------

using namespace lr;

namespace {

using Clock = std::chrono::steady_clock;

// Never reset: the printed updates include the warm-up frames, unlike the contacts, which main
// takes as a difference.
long gTicks = 0;
long gContacts = 0;

class Ticker : public BehaviourOf<Ticker> {
  protected:
    void Update() override { ++gTicks; }
};

class Driver : public BehaviourOf<Driver> {
  public:
    float speed = 10;

  protected:
    void Update() override {
        Vec3 p = Object().Position();
        p.z += speed * Time().deltaTime;
        // Subtracting 200 instead of setting zero keeps the overshoot (200.1 becomes 0.1), so cars
        // sharing a lane and a speed stay evenly spaced across the wrap.
        if (p.z > 200) p.z -= 200;  // back to the start of the road, like a pooled car
        Object().SetPosition(p);
    }
    void OnTriggerEnter(Collider&) override { ++gContacts; }
};

class Thrower : public BehaviourOf<Thrower> {
  protected:
    void Update() override {
        // The pointer is used unchecked, so a Thrower needs a RigidBody on the same object; main
        // adds both.
        RigidBody* body = Object().GetComponent<RigidBody>();
        // A unit box on the floor has its centre at 0.5, so 0.6 means lying there, and the speed
        // test excludes boxes just passing through. Scaling by mass makes the kick 6 units per
        // second for any mass (impulse 12 for mass 2); the 0.2 offset adds spin.
        if (Object().Position().y < 0.6f && body->Velocity().Length() < 0.05f)
            body->AddImpulseAtPosition({0, 6 * body->Mass(), 0},
                                       Object().Position() + Vec3{0.2f, 0, 0});
    }
};

/// Times the physics phase of the frames.
class TimedPhysics final : public FrameSystem {
  public:
    // Overwrites last on every call, so main must read it right after each frame.
    void OnPhysicsStep(Engine& engine, float dt) override {
        auto t0 = Clock::now();
        inner.OnPhysicsStep(engine, dt);
        last = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    PhysicsSystem inner;
    double last = 0;
};

// Takes a copy, so sorting leaves the caller's samples in frame order. An even count yields the
// upper middle value: index 2 of 4.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede anything that allocates through Bullet, or BulletFree could receive a block
    // BulletAlloc did not hand out.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    // Text that is not a number parses as 0 and is raised to 10, so the per-frame divisions never
    // meet zero.
    const int measured = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1200;
    const int warmUp = 300;

    Engine engine;
    TimedPhysics physics;
    engine.AddSystem(physics);
    Scene& scene = engine.GetScene();

    SceneObject& floor = scene.CreateObject("floor");
    floor.SetPosition({0, -0.5f, 100});
    floor.AddComponent<BoxCollider>(Vec3{60, 1, 240});

    int objects = 0;
    for (int i = 0; i < 50; ++i, ++objects) {
        SceneObject& o = scene.CreateObject("pickup");
        o.SetPosition({-6.0f + 4.0f * (i % 4), 1, 4.0f * i});
        o.AddComponent<BoxCollider>(Vec3{1, 1, 1}).SetTrigger(true);
        o.AddComponent<Ticker>();
    }
    for (int i = 0; i < 100; ++i, ++objects) {
        SceneObject& o = scene.CreateObject("car");
        // Every fourth car shares a lane, 8 units apart; 25 of them fill the 200-unit loop
        // exactly.
        o.SetPosition({-6.0f + 4.0f * (i % 4), 1, 2.0f * i});
        o.AddComponent<BoxCollider>(Vec3{2, 1.5f, 4}).SetTrigger(true);
        o.AddComponent<RigidBody>(1.0f, true);
        // One speed a lane: traffic that keeps its distance, as on the road.
        o.AddComponent<Driver>().speed = 8.0f + 2.0f * static_cast<float>(i % 4);
    }
    for (int i = 0; i < 50; ++i, ++objects) {
        SceneObject& o = scene.CreateObject("wreck");
        o.SetPosition({-20.0f + 3.0f * (i % 10), 0.5f + 2.0f * (i % 3), 10.0f + 4.0f * (i / 10)});
        o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        o.AddComponent<RigidBody>(2.0f, false);
        o.AddComponent<Thrower>();
    }
    // The count stands at 200 here, so 800 props are added; the floor is not counted.
    for (; objects < 1000; ++objects) scene.CreateObject("prop").AddComponent<Ticker>();

    PhysicsWorld& world = scene.Extension<PhysicsWorld>();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < warmUp; ++i) engine.Frame(dt);

    std::vector<double> frameUs, physicsUs;
    // Reserved before counting starts, so push_back does not allocate inside the measured loop.
    frameUs.reserve(measured);
    physicsUs.reserve(measured);
    const long contactsBefore = gContacts;
    lr::bench::ResetAllocationCount();
    gBulletCount = 0;
    lr::bench::CountAllocations(true);
    gCountingBullet = true;
    for (int i = 0; i < measured; ++i) {
        auto t0 = Clock::now();
        engine.Frame(dt);
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        physicsUs.push_back(physics.last);
    }
    // Counting stops before the report, whose vector copies would otherwise be included.
    lr::bench::CountAllocations(false);
    gCountingBullet = false;
    const long news = static_cast<long>(lr::bench::AllocationCount()), bullet = gBulletCount;

    std::printf(
        "frame loop: %d objects with behaviours, %zu bodies (50 static triggers, 100 "
        "kinematic triggers moved every frame, 50 dynamic, 1 floor), %d frames after %d "
        "warm-up\n",
        objects, world.BodyCount(), measured, warmUp);
    std::printf("frame      median %8.1f us   p90 %8.1f us   max %8.1f us\n", Median(frameUs),
                Percentile(frameUs, 0.9), Percentile(frameUs, 1.0));
    std::printf("physics    median %8.1f us   p90 %8.1f us\n", Median(physicsUs),
                Percentile(physicsUs, 0.9));
    std::printf("allocations per frame: %.3f (operator new %ld, Bullet %ld in %d frames)\n",
                static_cast<double>(news + bullet) / measured, news, bullet, measured);
    std::printf("trigger contacts per frame %.2f, broadphase pairs now %zu, updates %ld\n",
                static_cast<double>(gContacts - contactsBefore) / measured, world.PairCount(),
                gTicks);
    return 0;
}
