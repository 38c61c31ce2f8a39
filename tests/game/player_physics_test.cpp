// The player car against the real physics step: roadside wall contacts and the thrown body.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_system.h"
#include "player_test_fixture.h"

namespace lr {
namespace {

// Adds the real physics step to the shared scene, after Build has run the first frame, so the car
// already wears its mesh when simulation starts.
class PlayerPhysics : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine().AddSystem(physics);
    }
    void TearDown() override {
        engine().RemoveSystem(physics);
        PlayerTest::TearDown();
    }
    SceneObject& Wall(const char* tag, float x) {
        SceneObject& wall = scene().CreateObject(tag);
        wall.SetTag(tag);
        wall.SetPosition({x, 0, 100});
        wall.AddComponent<BoxCollider>(Vec3(0.5f, 2, 200)).SetTrigger(true);
        return wall;
    }
    PhysicsSystem physics;
};

TEST_F(PlayerPhysics, DrivingIntoAWallStraightensTheCar) {
    Wall("LeftWall", -4);
    Wall("RightWall", 4);
    PlayAndRamp();
    Hold(0.1f);
    int frames = 0;
    // The cap turns a missed contact into a failed assertion below instead of an endless loop.
    while (!player->HitLeftWall() && frames < 300) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(player->HitLeftWall()) << "no wall contact; car at x " << Car().Position().x;
    // Taking both boxes as centred, the 1.8 by 4 body at the 25 degree limit reaches 0.9 * cos 25
    // + 2 * sin 25 = 1.66 sideways. The wall's inner face is at -3.75, so contact cannot come
    // before about x = -2.09.
    EXPECT_LT(Car().Position().x, -2.0f);
    EXPECT_TRUE(player->TouchDisable());
    const float x = Car().Position().x;
    Step(60);  // straightening while the touch is still held: along +Z only
    EXPECT_FALSE(player->TouchDisable());
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_FLOAT_EQ(Car().Position().x, x);
    EXPECT_FALSE(player->HitRightWall());
}

TEST_F(PlayerPhysics, TheDeadCarIsThrownUpAndForward) {
    PlayAndRamp();
    const Vec3 deathPlace = Car().Position();
    player->TakeDamage(30);
    Step(20);
    EXPECT_GT(Car().Position().y, deathPlace.y + 1.0f);
    EXPECT_GT(Car().Position().z, deathPlace.z + 1.0f);
    EXPECT_NEAR(Car().Position().x, deathPlace.x, 0.5f);
    game->SetContinueGame();
    Step();
    // The throw left the car over 1.4 units away (more than 1 up and 1 forward); this bound is
    // 1.0, so a car that was not put back fails.
    EXPECT_LT(Distance(Car().Position(), deathPlace), 40.0f / 60.0f * 1.5f);  // back, moving on
}

}  // namespace
}  // namespace lr
