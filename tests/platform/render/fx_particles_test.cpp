// Particle effects: emission, lifetime, child effects, simulation space, colour over life and
// what deactivation does, stepped frame by frame at 1/60 s without GL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fx_stepper.h"
#include "platform/core/engine.h"
#include "platform/render/dynamic_batcher.h"
#include "platform/render/particle_effect.h"
#include "platform/render/particle_shapes.h"

namespace lr {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs effects in a real engine and scene, with the stepper added as a system so that each engine
// frame moves them on. Tests then read particle counts, or build the vertices themselves and
// measure those.
class ParticleEffectTest : public ::testing::Test {
  protected:
    void SetUp() override { engine.AddSystem(stepper); }
    // The stepper is declared last and so destroyed first; taking it out here keeps the engine
    // from holding a system that is already gone.
    void TearDown() override { engine.RemoveSystem(stepper); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    // A still burst of `count` particles that live `lifetime` seconds.
    static ParticleSettings Burst(int count, float lifetime = 1.0f) {
        ParticleSettings s;
        s.burstCount = count;
        s.rateOverTime = 0;
        // Three frames, much shorter than the usual lifetime, so an effect can stop playing while
        // its particles are still alive.
        s.duration = 0.05f;
        s.startLifetime = lifetime;
        // Without speed a particle stays where it was emitted, which lets tests compare positions
        // exactly. Tests that need motion set a speed again.
        s.startSpeedMin = s.startSpeedMax = 0;
        s.shape = EmitShape::Point;
        s.maxParticles = 100;
        return s;
    }
    // Takes the settings by value, so a test can change its own copy afterwards and make the next
    // effect from it. Effects made in a loop stay in the scene and go on being stepped beside the
    // later ones.
    ParticleEffect& MakeEffect(ParticleSettings s, const char* name = "fx") {
        return scene.CreateObject(name).AddComponent<ParticleEffect>(s);
    }
    // Compares addresses in the live list only and never follows the pointer.
    bool IsLive(DynamicDrawable* d) {
        auto& items = FxStepper::Live(engine).Items();
        return std::find(items.begin(), items.end(), d) != items.end();
    }

    Engine engine;
    // Bound to the engine's scene, so it must stay declared after the engine.
    Scene& scene = engine.GetScene();
    FxStepper stepper;
};

// The expected count is the smaller of burst and max: 50 asked with room for 20 gives 20. The
// particles live 60 frames, so none dies during the 11 stepped here and the count shows emission
// alone.
TEST_F(ParticleEffectTest, BurstEmitsItsCountCappedByMaxParticles) {
    struct Case {
        int burst, max, expected;
    } cases[] = {{1, 100, 1}, {25, 100, 25}, {50, 20, 20}, {0, 100, 0}};
    for (const Case& c : cases) {
        ParticleSettings s = Burst(c.burst);
        s.maxParticles = c.max;
        ParticleEffect& fx = MakeEffect(s);
        fx.Play();
        EXPECT_EQ(fx.ParticleCount(), 0u) << "the burst comes out at the next simulation";
        Frames(1);
        EXPECT_EQ(fx.ParticleCount(), static_cast<size_t>(c.expected)) << c.burst << "/" << c.max;
        // Ten more frames also outlast the 0.05 s duration, so the effect has stopped playing
        // while its particles remain.
        Frames(10);
        EXPECT_EQ(fx.ParticleCount(), static_cast<size_t>(c.expected)) << "no further bursts";
        EXPECT_FALSE(fx.IsPlaying());
    }
}

TEST_F(ParticleEffectTest, ParticlesDieAfterLifetimeScaledByTheMultiplier) {
    struct Case {
        float lifetime, multiplier;
    } cases[] = {{1.0f, 0.5f}, {0.5f, 2.0f}, {2.0f, 0.25f}};
    for (const Case& c : cases) {
        ParticleSettings s = Burst(10, c.lifetime);
        s.startLifetimeMultiplier = c.multiplier;
        ParticleEffect& fx = MakeEffect(s);
        EXPECT_FLOAT_EQ(fx.Lifetime(), c.lifetime * c.multiplier);
        fx.Play();
        // Adding a half rounds to the nearest frame; a plain cast could turn 29.99 into 29.
        int frames = static_cast<int>(fx.Lifetime() / kDt + 0.5f);
        // The checks sit on both sides of the limit, leaving slack for rounding in the summed
        // time. For 1.0 x 0.5 s, which is 30 frames, they come after frames 28 and 31.
        Frames(frames - 2);
        EXPECT_EQ(fx.ParticleCount(), 10u) << "still alive just before the lifetime";
        EXPECT_TRUE(fx.IsAlive());
        Frames(3);
        EXPECT_EQ(fx.ParticleCount(), 0u) << "gone once the lifetime has passed";
        EXPECT_FALSE(fx.IsAlive());
    }
}

TEST_F(ParticleEffectTest, RateEmitsOverTheDurationThenStopsUnlessLooping) {
    for (bool looping : {false, true}) {
        // Particles live 10 s, far beyond the 2 s stepped, so the count equals what was emitted so
        // far. The looping case reaches 60, still under the cap of 100.
        ParticleSettings s = Burst(0, 10.0f);
        s.rateOverTime = 30;
        s.duration = 1.0f;
        s.looping = looping;
        ParticleEffect& fx = MakeEffect(s);
        fx.Play();
        Frames(60);
        // One particle of tolerance, since a rate of half a particle per frame may round either
        // way at the end.
        EXPECT_NEAR(static_cast<int>(fx.ParticleCount()), 30, 1);
        Frames(60);
        if (looping) {
            EXPECT_TRUE(fx.IsPlaying());
            EXPECT_NEAR(static_cast<int>(fx.ParticleCount()), 60, 1);
        } else {
            EXPECT_FALSE(fx.IsPlaying());
            EXPECT_NEAR(static_cast<int>(fx.ParticleCount()), 30, 1);
        }
    }
}

TEST_F(ParticleEffectTest, PlayWithChildrenPlaysActiveChildEffects) {
    // Every effect has its own burst size, so a wrong count shows which one played. The grandchild
    // hangs under the child, which tests that playing goes down more than one level.
    ParticleEffect& parent = MakeEffect(Burst(3), "parent");
    SceneObject& childObject = scene.CreateObject("child", &parent.Object());
    auto& child = childObject.AddComponent<ParticleEffect>(Burst(5));
    SceneObject& grandchildObject = scene.CreateObject("grandchild", &childObject);
    auto& grandchild = grandchildObject.AddComponent<ParticleEffect>(Burst(7));
    SceneObject& offObject = scene.CreateObject("off", &parent.Object());
    auto& off = offObject.AddComponent<ParticleEffect>(Burst(9));
    offObject.SetActive(false);

    // Playing the parent alone must leave the child at 0; otherwise its exact 5 after the next
    // call would prove nothing.
    parent.Play(false);
    Frames(1);
    EXPECT_EQ(parent.ParticleCount(), 3u);
    EXPECT_EQ(child.ParticleCount(), 0u);

    parent.Play(true);
    Frames(1);
    EXPECT_EQ(child.ParticleCount(), 5u);
    EXPECT_EQ(grandchild.ParticleCount(), 7u);
    EXPECT_EQ(off.ParticleCount(), 0u) << "an inactive child is not played";

    // Checked without a frame in between: this stop removes living particles at once instead of
    // letting them run out. The counts are unsigned, so the sum is 0 only if each of them is.
    parent.Stop(true, true);
    EXPECT_EQ(parent.ParticleCount() + child.ParticleCount() + grandchild.ParticleCount(), 0u);
}

TEST_F(ParticleEffectTest, WorldParticlesStayWhileLocalOnesRideWithTheObject) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSettings s = Burst(1, 5.0f);
        s.space = space;
        ParticleEffect& fx = MakeEffect(s);
        fx.Object().SetPosition({1, 2, 3});
        fx.Play();
        Frames(1);
        // Moved only after the particle is out. A world particle must keep the old place, x = 1,
        // while a local one must turn up at x = 11.
        fx.Object().SetPosition({11, 2, 3});
        Frames(1);

        DynamicBatch batch;
        fx.BuildGeometry(ForwardView(), batch);
        // One particle is two triangles. The corners they share are opposite ones, so the plain
        // mean of the six vertices is still the middle of the quad.
        ASSERT_EQ(batch.vertices.size(), 6u);
        Vec3 center = MeanPosition(batch, 0, 6);
        Vec3 expected = space == SimulationSpace::World ? Vec3{1, 2, 3} : Vec3{11, 2, 3};
        EXPECT_NEAR(Distance(center, expected), 0.0f, 1e-4f)
            << (space == SimulationSpace::World ? "world" : "local");
    }
}

TEST_F(ParticleEffectTest, AnUprightConeRisesFromAnObjectOnItsSide) {
    // A narrow cone out of an object rolled a quarter turn: its +Y points along world -X.
    for (bool upright : {false, true}) {
        ParticleSettings s = Burst(20, 5.0f);
        s.shape = EmitShape::Cone;
        s.coneAngle = 10;
        s.shapeRadius = 0.5f;
        s.startSpeedMin = s.startSpeedMax = 6.0f;
        s.upright = upright;
        ParticleEffect& fx = MakeEffect(s);
        fx.Object().SetPosition({0, 2, 10});
        fx.Object().SetEulerAngles({0, 0, 90});
        fx.Play();
        // Half a second at speed 6 is 3 units along the cone's axis. At 10 degrees each particle
        // drifts sideways by about 0.5 at most, and the mean of 20 much less, so limits of 2.5 and
        // 0.5 tell the two directions apart.
        Frames(30);
        DynamicBatch batch;
        fx.BuildGeometry(ForwardView(), batch);
        ASSERT_FALSE(batch.vertices.empty());
        Vec3 travelled = MeanPosition(batch, 0, batch.vertices.size()) - Vec3{0, 2, 10};
        if (upright) {
            EXPECT_GT(travelled.y, 2.5f) << "rises";
            EXPECT_LT(std::fabs(travelled.x), 0.5f);
        } else {
            EXPECT_GT(std::fabs(travelled.x), 2.5f) << "leaves along the object's turned up";
            EXPECT_LT(std::fabs(travelled.y), 0.5f);
        }
    }
}

TEST_F(ParticleEffectTest, AddedLightIsBatchedAfterBlendedSmoke) {
    // A fire made live before its smoke: the smoke's batch still comes first, so the flames
    // are drawn over it.
    ParticleSettings fire = Burst(3, 5.0f), smoke = Burst(3, 5.0f);
    fire.blend = BlendMode::Additive;
    smoke.blend = BlendMode::Alpha;
    // The fire is made and played first, yet is expected in the second batch: the order must
    // follow the blend mode, not the order of creation.
    MakeEffect(fire, "fire").Play();
    MakeEffect(smoke, "smoke").Play();
    Frames(1);
    DynamicBatcher batcher;
    CameraView view = ForwardView();
    batcher.Run(scene, kDt, &view);
    ASSERT_EQ(batcher.BatchCount(), 2u);
    EXPECT_EQ(batcher.Batches()[0].blend, BlendMode::Alpha);
    EXPECT_EQ(batcher.Batches()[1].blend, BlendMode::Additive);
    // Three particles of six vertices each; more would mean that the smoke had leaked into this
    // batch.
    EXPECT_EQ(batcher.Batches()[1].vertices.size(), 18u) << "each batch keeps its own sprites";
}

TEST_F(ParticleEffectTest, ASpriteDrawnNearerTheCameraKeepsItsPlaceAndSizeOnScreen) {
    // The camera sits at the origin looking along +Z; the sprite at `at`, pulled by `pull`.
    struct Case {
        Vec3 at;
        float pull;
        float expectedDistance;  // from the camera, after the pull
    } cases[] = {
        {{0, 0, 10}, 0.0f, 10.0f},
        {{0, 0, 10}, 2.5f, 7.5f},
        {{3, 1, 8}, 2.5f, Vec3{3, 1, 8}.Length() - 2.5f},
        {{0, 0, 2}, 2.5f, 1.0f},  // never more than half the way to the camera
    };
    // A pulled sprite has to shrink by the same factor as its distance. Pulled from 10 to 7.5, a
    // corner 0.5 off the middle must end up 0.375 off: both 0.5 / 10 and 0.375 / 7.5 are 0.05 on
    // screen. In the last case half the distance, 1, limits the pull of 2.5.
    for (const Case& c : cases) {
        ParticleSettings s = Burst(1, 5.0f);
        s.startSizeMin = s.startSizeMax = 1.0f;
        s.randomStartRotation = false;
        s.towardCamera = c.pull;
        ParticleEffect& fx = MakeEffect(s);
        fx.Object().SetPosition(c.at);
        fx.Play();
        Frames(1);
        DynamicBatch batch;
        fx.BuildGeometry(ForwardView(), batch);
        ASSERT_FALSE(batch.vertices.empty());
        Vec3 center = MeanPosition(batch, 0, batch.vertices.size());
        EXPECT_NEAR(center.Length(), c.expectedDistance, 1e-3f) << c.pull;
        // On screen (x / z, y / z) every vertex lies where it would without the pull.
        const float scale = c.expectedDistance / c.at.Length();
        for (const DynamicVertex& v : batch.vertices) {
            // Undoes the shrinking around the pulled centre and puts the corner back at the
            // original place, giving the vertex as it would be without the pull.
            Vec3 unpulled = c.at + (v.position - center) / scale;
            EXPECT_NEAR(v.position.x / v.position.z, unpulled.x / unpulled.z, 1e-3f);
            EXPECT_NEAR(v.position.y / v.position.z, unpulled.y / unpulled.z, 1e-3f);
        }
    }
}

TEST_F(ParticleEffectTest, WorldEmissionFromAMovingObjectSpreadsAlongItsPath) {
    ParticleSettings s = Burst(0, 5.0f);
    s.rateOverTime = 600;  // ten particles a frame
    s.looping = true;
    ParticleEffect& fx = MakeEffect(s);
    fx.Play();
    Frames(1);
    // The particles from the first frame, all at the origin. They are left out below, as they
    // would bring minZ to 0 even if the new ones clumped.
    size_t before = fx.ParticleCount();
    fx.Object().SetPosition({0, 0, 10});
    Frames(1);
    DynamicBatch batch;
    fx.BuildGeometry(ForwardView(), batch);
    float minZ = 1e9f, maxZ = -1e9f;
    // Relies on new particles being appended and on six vertices per particle in the same order,
    // so particle p starts at vertex p * 6. None dies in two frames, so the indices hold.
    for (size_t p = before; p < fx.ParticleCount(); ++p) {
        float z = MeanPosition(batch, p * 6, 6).z;
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    // Ten particles share a path of 10 units, about one per unit: the first should lie near the
    // start and the last at the object's new position.
    EXPECT_LT(minZ, 2.0f) << "the stream fills the gap instead of clumping at the new position";
    EXPECT_NEAR(maxZ, 10.0f, 1e-3f);
}

TEST_F(ParticleEffectTest, GravityAndDragMoveParticles) {
    ParticleSettings s = Burst(1, 5.0f);
    s.gravity = 10.0f;
    ParticleEffect& falling = MakeEffect(s);
    // The same settings go on to the next effect; the falling one was made from a copy and keeps
    // its gravity. Dragged and coasting then differ in drag alone.
    s.gravity = 0;
    s.startSpeedMin = s.startSpeedMax = 6.0f;
    s.drag = 2.0f;
    ParticleEffect& dragged = MakeEffect(s);
    ParticleSettings free = s;
    free.drag = 0;
    ParticleEffect& coasting = MakeEffect(free);
    for (auto* fx : {&falling, &dragged, &coasting}) fx->Play();
    Frames(60);

    auto center = [](ParticleEffect& fx) {
        DynamicBatch batch;
        fx.BuildGeometry(ForwardView(), batch);
        return MeanPosition(batch, 0, 6);
    };
    // The tolerance leaves room for stepping: adding up 60 frames gives about 4.9 or 5.1,
    // depending on whether speed or position moves first.
    EXPECT_NEAR(center(falling).y, -5.0f, 0.3f);  // ½ g t² after one second
    // Measured as distance from the origin, where the objects stand, so the direction of emission
    // doesn't matter.
    EXPECT_NEAR(center(coasting).Length(), 6.0f, 0.15f);
    EXPECT_LT(center(dragged).Length(), 4.0f);
}

TEST_F(ParticleEffectTest, ColourAndSizeFollowTheLifetime) {
    ParticleSettings s = Burst(1, 1.0f);
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.startSizeMin = s.startSizeMax = 2.0f;
    s.endSizeScale = 0.5f;
    // A turned quad would have its corners off the view axes, and the width below couldn't be read
    // from x alone.
    s.randomStartRotation = false;
    ParticleEffect& fx = MakeEffect(s);
    fx.Play();
    // Half of the 60-frame life, so each colour channel is midway. The tolerances allow for one
    // frame: an age of 29 / 60 gives 0.483 instead of 0.5.
    Frames(30);

    DynamicBatch batch;
    fx.BuildGeometry(ForwardView(), batch);
    ASSERT_EQ(batch.vertices.size(), 6u);
    for (const DynamicVertex& v : batch.vertices) {
        EXPECT_NEAR(v.color.r, 0.5f, 0.02f);
        EXPECT_NEAR(v.color.b, 0.5f, 0.02f);
        EXPECT_NEAR(v.color.a, 0.5f, 0.02f);
    }
    // Size 2 lerped towards 1 at mid-life: 1.5 across, facing the camera.
    float width = batch.vertices[2].position.x - batch.vertices[0].position.x;
    EXPECT_NEAR(width, 1.5f, 0.03f);
    EXPECT_FLOAT_EQ(batch.vertices[0].position.z, batch.vertices[2].position.z);
}

// What a sprite covers at (x, y) of its square: the shader's coverage times the vertex alpha,
// interpolated, of the triangle that gives the most there.
float CoverageAt(const std::vector<DynamicVertex>& v, float x, float y) {
    float most = 0;
    for (size_t t = 0; t + 2 < v.size(); t += 3) {
        Vec3 a = v[t].position, b = v[t + 1].position, c = v[t + 2].position;
        // Twice the signed area of the triangle in x and y; near zero there is no inside, and
        // dividing by it would blow up.
        float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::fabs(d) < 1e-9f) continue;
        // Weights of the three corners at the point, adding up to 1. For corners (0, 0), (1, 0),
        // (0, 1) and the point (0.25, 0.25), d is 1 and the weights are 0.5, 0.25 and 0.25.
        float wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
        float wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
        float wc = 1 - wa - wb;
        // A negative weight means the point is outside. A point on a shared edge counts for both
        // triangles, which does no harm because the largest value is taken, not the sum.
        if (wa < 0 || wb < 0 || wc < 0) continue;
        Vec2 shape = v[t].shape * wa + v[t + 1].shape * wb + v[t + 2].shape * wc;
        float alpha = v[t].color.a * wa + v[t + 1].color.a * wb + v[t + 2].color.a * wc;
        most = std::max(most, SoftCoverage(shape) * alpha);
    }
    return most;
}

TEST(ParticleShapes, EachSpriteCoversItsOutlineInsideItsSquare) {
    struct Point {
        // A place in the sprite's square, from -1 to 1 each way, and the band its coverage must
        // fall in. A band of 0 to 0 demands that nothing at all is drawn there.
        float x, y, min, max;
    };
    struct Case {
        ParticleSprite sprite;
        const char* name;
        std::vector<Point> points;
    } cases[] = {
        {ParticleSprite::SoftDot,
         "dot",
         {{0, 0, 0.99f, 1}, {0.5f, 0, 0.5f, 0.95f}, {0.75f, 0.75f, 0, 0}}},
        {ParticleSprite::Spark,
         "spark",
         {{0, 0, 0.99f, 1}, {0.8f, 0, 0.05f, 0.5f}, {0, 0.4f, 0, 0}}},
        {ParticleSprite::Smoke,
         "smoke",
         {{0, 0, 0.85f, 1}, {0, 0.5f, 0.4f, 0.9f}, {0.72f, 0.72f, 0, 0}}},
        {ParticleSprite::Flame,
         "flame",
         {{0, -0.4f, 0.8f, 1}, {0, 0.6f, 0.3f, 1}, {0.8f, 0.6f, 0, 0}, {0, -0.99f, 0, 0.1f}}},
        {ParticleSprite::Star,
         "star",
         {{0, 0, 0.99f, 1}, {0.6f, 0, 0.5f, 1}, {0, -0.6f, 0.5f, 1}, {0.6f, 0.3f, 0, 0}}},
        {ParticleSprite::Ring,
         "ring",
         {{0.72f, 0, 0.9f, 1}, {0, -0.72f, 0.9f, 1}, {0, 0, 0.15f, 0.2f}, {0.95f, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<DynamicVertex> v;
        // Unit axes at the origin make vertex positions equal to the sprite's own coordinates, so
        // they can be compared with the points directly.
        AppendSprite(c.sprite, {{0, 0, 0}, Vec3::Right(), Vec3::Up(), Color::White(), 0.37f}, v);
        ASSERT_FALSE(v.empty()) << c.name;
        ASSERT_EQ(v.size() % 3, 0u) << c.name;
        for (size_t t = 0; t < v.size(); t += 3) {
            Vec3 normal =
                Cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position);
            // Up cross right is -Z, towards a viewer who looks along +Z. The sign counts, so a
            // triangle wound the other way gives -1 and fails.
            EXPECT_GT(Dot(normal.Normalized(), Cross(Vec3::Up(), Vec3::Right())), 0.99f)
                << c.name << ": every triangle faces the same way, none is degenerate";
            for (size_t k = t; k < t + 3; ++k) {
                EXPECT_LE(std::fabs(v[k].position.x), 1.0f) << c.name;
                EXPECT_LE(std::fabs(v[k].position.y), 1.0f) << c.name;
            }
        }
        for (const Point& p : c.points) {
            float coverage = CoverageAt(v, p.x, p.y);
            EXPECT_GE(coverage, p.min) << c.name << " at " << p.x << ", " << p.y;
            EXPECT_LE(coverage, p.max) << c.name << " at " << p.x << ", " << p.y;
        }
    }
}

TEST(ParticleShapes, SmokePuffsDifferInOutline) {
    // Two puffs of the same size but their own variation: the same centre, other rims.
    std::vector<DynamicVertex> a, b;
    AppendSprite(ParticleSprite::Smoke, {{}, Vec3::Right(), Vec3::Up(), Color::White(), 0.1f}, a);
    AppendSprite(ParticleSprite::Smoke, {{}, Vec3::Right(), Vec3::Up(), Color::White(), 0.6f}, b);
    // The vertices are compared in pairs by index below, so both puffs need the same number.
    ASSERT_EQ(a.size(), b.size());
    float differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += (a[i].position - b[i].position).Length();
    EXPECT_GT(differ, 0.5f);
}

TEST_F(ParticleEffectTest, QuadsFaceTheCameraOrLieFaceUp) {
    // A turned and pitched view, so that an effect built on the world axes instead of the camera's
    // fails.
    Quat look = Quat::Euler({30, 20, 0});
    CameraView view;
    view.right = look * Vec3::Right();
    view.up = look * Vec3::Up();
    view.forward = look * Vec3::Forward();

    struct Case {
        const char* name;
        ParticleFacing facing;
        float stretch, spin;
    } cases[] = {{"billboard", ParticleFacing::Camera, 0, 0},
                 {"spinning", ParticleFacing::Camera, 0, 200},
                 {"stretched", ParticleFacing::Camera, 0.1f, 0},
                 {"flat", ParticleFacing::Horizontal, 0, 90}};
    for (const Case& c : cases) {
        ParticleSettings s = Burst(8, 2.0f);
        // Stretching depends on speed, so the particles have to move.
        s.startSpeedMin = 2;
        s.startSpeedMax = 4;
        s.facing = c.facing;
        s.speedStretch = c.stretch;
        s.rotationSpeed = c.spin;
        ParticleEffect& fx = MakeEffect(s);
        fx.Play();
        Frames(5);
        DynamicBatch batch;
        fx.BuildGeometry(view, batch);
        ASSERT_EQ(batch.vertices.size(), 48u) << c.name;
        // Camera-facing quads must look back against the view direction; flat ones point up in the
        // world wherever the camera looks.
        Vec3 front = c.facing == ParticleFacing::Camera ? -view.forward : Vec3::Up();
        for (size_t t = 0; t < batch.vertices.size(); t += 3) {
            const auto& v = batch.vertices;
            Vec3 normal =
                Cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position);
            // Tested per triangle and with its sign, so stretching or spinning may neither tilt a
            // quad nor reverse its winding.
            EXPECT_GT(Dot(normal.Normalized(), front), 0.99f) << c.name;
        }
    }
}

TEST_F(ParticleEffectTest, DeactivationClearsAndLeavesTheDrawList) {
    ParticleSettings s = Burst(10, 5.0f);
    s.playOnEnable = true;
    ParticleEffect& fx = MakeEffect(s);
    // No frame has run yet: adding the component to an active object is enough to list it and
    // start it.
    EXPECT_TRUE(IsLive(&fx));
    EXPECT_TRUE(fx.IsPlaying()) << "plays on enable";
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 10u);

    // Leaving the list, clearing and stopping must all have happened when the call returns, with
    // no frame to do it later.
    fx.Object().SetActive(false);
    EXPECT_FALSE(IsLive(&fx));
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    EXPECT_FALSE(fx.IsPlaying()) << "an inactive effect does not play";

    fx.Object().SetActive(true);
    EXPECT_TRUE(IsLive(&fx));
    Frames(1);
    // Exactly one burst; particles left from before the deactivation would raise the count.
    EXPECT_EQ(fx.ParticleCount(), 10u) << "plays again on the next enable";
}

TEST_F(ParticleEffectTest, ParentDeactivationClearsChildEffectsToo) {
    SceneObject& car = scene.CreateObject("car");
    ParticleSettings looping = Burst(0);
    looping.rateOverTime = 30;
    looping.looping = true;
    looping.playOnEnable = true;
    ParticleEffect& fire =
        scene.CreateObject("burning", &car).AddComponent<ParticleEffect>(looping);
    ParticleEffect& smoke =
        scene.CreateObject("smoke", &fire.Object()).AddComponent<ParticleEffect>(looping);
    // Half a second at 30 per second gives each effect about 15 particles to clear.
    Frames(30);
    EXPECT_GT(fire.ParticleCount(), 0u);
    EXPECT_GT(smoke.ParticleCount(), 0u);
    // Only the car is switched; the effects one and two levels below must follow although nobody
    // touches their objects.
    car.SetActive(false);
    EXPECT_EQ(fire.ParticleCount() + smoke.ParticleCount(), 0u);
    car.SetActive(true);
    Frames(10);
    EXPECT_GT(fire.ParticleCount(), 0u) << "an effect riding on a reused car plays again";
}

TEST_F(ParticleEffectTest, ClonedTemplateEffectKeepsSettingsAndPlaysItsChildren) {
    SceneObject& templ = scene.CreateTemplate("burst");
    ParticleSettings burst = Burst(12, 0.5f);
    templ.AddComponent<ParticleEffect>(burst);
    for (const char* child : {"flash", "stars"})
        scene.CreateObject(child, &templ).AddComponent<ParticleEffect>(burst);
    // Frames run before cloning, so a template that was stepped by mistake would show it here.
    Frames(2);
    EXPECT_EQ(templ.GetComponent<ParticleEffect>()->ParticleCount(), 0u) << "templates never run";

    SceneObject& clone = scene.Instantiate(templ);
    auto* main = clone.GetComponent<ParticleEffect>();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(clone.ChildCount(), 2u);
    EXPECT_EQ(main->settings.burstCount, 12);
    // Called without arguments on the clone's root only; the children reaching 12 as well shows
    // that playing includes them by default.
    main->Play();
    Frames(1);
    EXPECT_EQ(main->ParticleCount(), 12u);
    for (size_t i = 0; i < clone.ChildCount(); ++i)
        EXPECT_EQ(clone.Child(i).GetComponent<ParticleEffect>()->ParticleCount(), 12u);
}

}  // namespace
}  // namespace lr
