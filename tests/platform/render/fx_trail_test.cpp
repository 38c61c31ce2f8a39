// Trails: points laid along the path in world space, the flat strip, being left behind, the
// fade-out and the point limit, stepped frame by frame at 1/60 s without GL.

#include <gtest/gtest.h>

#include <cmath>

#include "fx_stepper.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/render/trail.h"

namespace lr {
namespace {

// Each test drives a trail through whole engine frames and then reads back its points or the
// geometry it builds. The fixture registers the stepper with the engine, so a frame simulates the
// live trails and needs no renderer. Tests move an object, run a frame, and repeat; most run one
// still frame first, so that a point exists at the start position. Expected counts and positions
// follow from the step per frame, the spacing set in MakeTrail and the fixed frame time.
constexpr float kDt = 1.0f / 60.0f;

class TrailTest : public ::testing::Test {
  protected:
    void SetUp() override { engine.AddSystem(stepper); }
    // The stepper is declared after the engine and so destroyed before it; it has to be
    // unregistered while both still exist.
    void TearDown() override { engine.RemoveSystem(stepper); }

    // Moves `object` by `step` every frame for `frames` frames.
    void Drive(SceneObject& object, Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Moving comes before the frame, so the simulation sees every new position, including
            // the last.
            object.Translate(step);
            engine.Frame(kDt);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    Trail& MakeTrail(SceneObject* parent = nullptr) {
        Trail& t = scene.CreateObject("trail", parent).AddComponent<Trail>();
        // Fixed here because the tests' expected gaps, counts and strip width are worked out from
        // these values.
        t.minVertexDistance = 0.5f;
        t.width = 0.4f;
        return t;
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    FxStepper stepper;
};

TEST_F(TrailTest, LaysPointsSpacedAlongThePath) {
    Trail& trail = MakeTrail();
    engine.Frame(kDt);
    ASSERT_EQ(trail.PointCount(), 1u);
    Drive(trail.Object(), {0, 0, 0.1f}, 60);  // six units

    // A point every 0.5 units gives 1 + 12 = 13. If rounding leaves the fifth 0.1 step just short,
    // points come every 0.6 and give 1 + 10 = 11.
    ASSERT_GE(trail.PointCount(), 11u);
    ASSERT_LE(trail.PointCount(), 13u);
    EXPECT_EQ(trail.PointPosition(0), Vec3(0, trail.heightOffset, 0));
    for (size_t i = 1; i < trail.PointCount(); ++i) {
        float gap = Distance(trail.PointPosition(i), trail.PointPosition(i - 1));
        EXPECT_GE(gap, 0.5f - 1e-4f);
        EXPECT_LE(gap, 0.6f + 1e-4f);
    }
}

TEST_F(TrailTest, StripLiesFlatAndSquareToTheMotion) {
    const Vec3 steps[] = {
        {0, 0, 0.2f}, {0.2f, 0, 0}, {0.15f, 0, 0.15f}, {0, 0, -0.2f}, {0.2f, 0.1f, 0}};
    for (Vec3 step : steps) {
        Trail& trail = MakeTrail();
        // Placed before the first frame, otherwise the first point would lie at the origin and add
        // a stray segment.
        trail.Object().SetPosition({3, 1, -2});
        Frames(1);
        Drive(trail.Object(), step, 20);
        DynamicBatch batch;
        trail.BuildGeometry(ForwardView(), batch);
        ASSERT_GE(batch.vertices.size(), 6u);
        // Each segment is two separate triangles, six vertices.
        ASSERT_EQ(batch.vertices.size() % 6, 0u);

        // The height is dropped because the last step also climbs, yet the strip must stay level
        // across its width.
        Vec3 motion = Vec3{step.x, 0, step.z}.Normalized();
        // Vertices 0 and 2 are the left and right corners of a middle segment's first point.
        size_t mid = (batch.vertices.size() / 6 / 2) * 6;
        Vec3 across = batch.vertices[mid + 2].position - batch.vertices[mid].position;
        for (size_t t = 0; t < batch.vertices.size(); t += 3) {
            const auto& v = batch.vertices;
            Vec3 normal =
                Cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position);
            EXPECT_GT(normal.y, 0.0f) << "front face up";
        }
        EXPECT_NEAR(across.y, 0.0f, 1e-4f) << "horizontal";
        EXPECT_NEAR(Dot(across, motion), 0.0f, 1e-3f) << "square to the motion";
        EXPECT_NEAR(across.Length(), trail.width, 1e-3f);
        scene.DestroyImmediate(trail.Object());
    }
}

TEST_F(TrailTest, PointsStayInTheWorldAndStayPutWhenLeftBehind) {
    SceneObject& car = scene.CreateObject("car");
    Trail& trail = MakeTrail(&car);
    trail.Object().SetLocalPosition({0.8f, 0, 0});
    Frames(1);
    Drive(car, {0, 0, 0.2f}, 30);
    size_t laid = trail.PointCount();
    ASSERT_GT(laid, 5u);
    EXPECT_NEAR(trail.PointPosition(0).z, 0.0f, 1e-4f) << "laid points do not ride with the car";
    EXPECT_NEAR(trail.PointPosition(0).x, 0.8f, 1e-4f);

    trail.Object().SetParent(nullptr, true);
    Vec3 last = trail.PointPosition(laid - 1);
    // The car goes on from z = 6 to z = 18, so a trail still following it would add points and
    // break the 6.5 bound below.
    Drive(car, {0, 0, 0.2f}, 60);
    EXPECT_EQ(trail.PointCount(), laid);
    EXPECT_EQ(trail.PointPosition(laid - 1), last);
    DynamicBatch batch;
    trail.BuildGeometry(ForwardView(), batch);
    for (const DynamicVertex& v : batch.vertices) EXPECT_LE(v.position.z, 6.0f + 0.5f);
}

TEST_F(TrailTest, OldestPointsDropBeyondTheLimit) {
    Trail& trail = MakeTrail();
    trail.maxPoints = 10;
    Frames(1);
    Drive(trail.Object(), {0, 0, 1.0f}, 40);
    EXPECT_EQ(trail.PointCount(), 10u);
    // The points were laid at z = 0 to 40, one per frame; the newest ten, 31 to 40, remain, with
    // the oldest at index 0.
    EXPECT_NEAR(trail.PointPosition(9).z, 40.0f, 1e-3f);
    EXPECT_NEAR(trail.PointPosition(0).z, 31.0f, 1e-3f);
}

TEST_F(TrailTest, FadeOutReachesZeroThenClearsAndStops) {
    Trail& trail = MakeTrail();
    Frames(1);
    Drive(trail.Object(), {0, 0, 0.2f}, 30);
    float alphaBefore = 0;
    {
        DynamicBatch batch;
        trail.BuildGeometry(ForwardView(), batch);
        alphaBefore = batch.vertices.back().color.a;
    }
    trail.FadeOut(1.0f);
    EXPECT_TRUE(trail.IsFading());
    EXPECT_FALSE(trail.emitting);
    size_t laid = trail.PointCount();
    Drive(trail.Object(), {0, 0, 0.2f}, 30);
    EXPECT_EQ(trail.PointCount(), laid) << "no new points while fading";
    // Thirty of the fade's sixty frames have passed; the tolerance is slightly over one frame's
    // change, 1/60.
    EXPECT_NEAR(trail.Opacity(), 0.5f, 0.02f);
    {
        DynamicBatch batch;
        trail.BuildGeometry(ForwardView(), batch);
        EXPECT_NEAR(batch.vertices.back().color.a, alphaBefore * 0.5f, 0.02f);
    }
    // Frame 59 of 60: nearly transparent, but the points must still be there.
    Frames(29);
    EXPECT_GT(trail.PointCount(), 0u);
    // One frame more than the fade needs, so rounding in the summed frame times cannot leave it
    // unfinished.
    Frames(2);
    EXPECT_EQ(trail.Opacity(), 0.0f);
    EXPECT_EQ(trail.PointCount(), 0u);
    EXPECT_FALSE(trail.IsFading());
    EXPECT_FALSE(trail.emitting);
    Drive(trail.Object(), {0, 0, 1.0f}, 10);
    EXPECT_EQ(trail.PointCount(), 0u);

    trail.emitting = true;
    // With no still frame beforehand, the first point is laid after the first move, hence three
    // points and not four.
    Drive(trail.Object(), {0, 0, 1.0f}, 3);
    EXPECT_EQ(trail.PointCount(), 3u) << "emitting again starts a fresh, visible strip";
    EXPECT_EQ(trail.Opacity(), 1.0f);
}

TEST_F(TrailTest, ClearAndDeactivationRemoveEveryPoint) {
    Trail& trail = MakeTrail();
    Frames(1);
    Drive(trail.Object(), {0, 0, 1.0f}, 5);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
    // Clearing leaves emission on, and the first frame lays a point at once, having no earlier one
    // to measure from.
    Drive(trail.Object(), {0, 0, 1.0f}, 5);
    EXPECT_EQ(trail.PointCount(), 5u);
    trail.Object().SetActive(false);
    // No frame runs in between: deactivation itself must drop the points and take the trail off
    // the live list.
    EXPECT_EQ(trail.PointCount(), 0u);
    EXPECT_TRUE(FxStepper::Live(engine).Items().empty());
}

}  // namespace
}  // namespace lr
