// Traffic cars: parked until the player is near, driving, hits, retirement and reuse.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/tween.h"
#include "road_scene.h"

namespace lr::test {
namespace {

using TrafficCar = RoadScene;

TEST_F(TrafficCar, WaitsUntilThePlayerIsWithin50UnitsThenDrives15UnitsPerSecond) {
    firstPathNumber = 0;
    Start();
    game->CreateCar({1.75f, 0, 100});
    CarController& car = *Car(game->listCarControl[0]);
    SceneObject& body = car.Object();
    Frames(120);
    EXPECT_EQ(body.Position(), (Vec3{1.75f, 0, 100}));

    player->Object().SetPosition({0, 0, 49});  // 51.03 units away (straight line)
    Frames(30);
    EXPECT_EQ(body.Position().z, 100);

    player->Object().SetPosition({0, 0, 51});  // 49.03 units away
    Frames(1);                                 // seen near in this frame; driving from the next
    EXPECT_EQ(body.Position().z, 100);
    Frames(1);
    EXPECT_NEAR(body.Position().z, 100 + 15 * kDt, 1e-4);
    Frames(60);
    EXPECT_NEAR(body.Position().z, 100 + 15 * 61 * kDt, 1e-3);
    EXPECT_EQ(body.Position().x, 1.75f);

    // Moving the player away again does not park it: only a hit stops it.
    player->Object().SetPosition({0, 0, -500});
    Frames(10);
    EXPECT_NEAR(body.Position().z, 100 + 15 * 71 * kDt, 1e-3);
}

TEST_F(TrafficCar, AHitThrowsAndBurnsTheCarAndCostsHealthOnlyWhilePlaying) {
    struct Case {
        GameState state;
        bool damage;
    };
    for (Case c : {Case{GameState::Playing, true}, Case{GameState::Prepare, false},
                   Case{GameState::Revive, false}, Case{GameState::GameOver, false}}) {
        SCOPED_TRACE(GameStateName(c.state));
        firstPathNumber = 0;
        Start();
        if (c.state != GameState::Prepare) game->PlayingGame();
        Frames(70);  // the start ramp brings the player's car to speed
        if (c.state == GameState::Revive) game->Revive();
        if (c.state == GameState::GameOver) game->GameOver();
        ASSERT_EQ(game->GameState(), c.state);
        const Vec3 at = player->Object().Position();
        game->CreateCar(at + Vec3{4, 0, 3});  // beside the car, not touching it
        CarController& car = *Car(game->listCarControl[0]);
        Frames(1);

        const float health = player->CurrentHealth();
        car.DeliverTriggerEnter(PlayerCollider());
        EXPECT_TRUE(car.isImpact);
        EXPECT_FALSE(car.rigid->IsKinematic());
        EXPECT_FALSE(car.meshCollider->IsTrigger());
        auto* shake = cameraObject->GetComponent<PositionShake>();
        ASSERT_NE(shake, nullptr);
        EXPECT_TRUE(shake->IsShaking());
        if (c.damage) {
            EXPECT_GE(health - player->CurrentHealth(), 5.0f);
            EXPECT_LE(health - player->CurrentHealth(), 10.0f);
        } else {
            EXPECT_EQ(player->CurrentHealth(), health);
        }

        Frames(10);
        ASSERT_EQ(car.Object().ChildCount(), 1u);
        EXPECT_TRUE(car.Object().Child(0).GetComponent<ParticleEffect>()->IsPlaying());
        if (c.state != GameState::Prepare) {
            // Thrown up and away from the player's car by the impulse of the next physics step.
            EXPECT_GT(car.Object().Position().y, 0.05f);
        }

        // A second touch of the same car is ignored, even once the damage lock has passed.
        const float after = player->CurrentHealth();
        Frames(40);
        car.DeliverTriggerEnter(PlayerCollider());
        EXPECT_EQ(player->CurrentHealth(), after);
    }
}

TEST_F(TrafficCar, RetiresWhenItFallsWhilePlayingLeavesTheViewInReviveOrTouchesTraffic) {
    struct Case {
        const char* name;
        GameState state;
        Vec3 offset;          // from the camera's ground point, after the car's reset
        const char* touches;  // tag of a volume it touches, or nullptr
        bool retired;
        bool thrown = false;  // hit by the player's car before it got there
    };
    const Case cases[] = {
        {"fell to -3", GameState::Playing, {0, -3, 30}, nullptr, true},
        {"above -3", GameState::Playing, {0, -2.9f, 30}, nullptr, false},
        {"low but on screen in Revive", GameState::Revive, {0, -10, 30}, nullptr, false},
        {"off the right edge in Revive", GameState::Revive, {200, 0, 30}, nullptr, true},
        {"off the right edge in Playing", GameState::Playing, {200, 0, 30}, nullptr, false},
        {"low in GameOver", GameState::GameOver, {0, -10, 30}, nullptr, false},
        {"another traffic car", GameState::Prepare, {0, 0, 30}, "NPCcar", true},
        {"a Respawn volume", GameState::Prepare, {0, 0, 30}, "Respawn", true},
        {"a wall", GameState::Prepare, {0, 0, 30}, "LeftWall", false},
        // Eye high, a few units in front of the lens, it would fill the picture.
        {"thrown up to the lens in Playing", GameState::Playing, {0, 10, 5}, nullptr, true, true},
        {"thrown up to the lens in Revive", GameState::Revive, {0, 10, 5}, nullptr, true, true},
        {"thrown up to the lens in GameOver", GameState::GameOver, {0, 10, 5}, nullptr, true, true},
        {"parked in front of the lens", GameState::GameOver, {0, 10, 5}, nullptr, false},
        {"thrown, far ahead in GameOver", GameState::GameOver, {0, 0, 30}, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstPathNumber = 0;
        Start();
        if (c.state == GameState::Playing) game->PlayingGame();
        if (c.state == GameState::Revive) game->Revive();
        if (c.state == GameState::GameOver) game->GameOver();
        game->CreateCar({0, 0, 300});
        CarController& car = *Car(game->listCarControl[0]);
        Frames(1);
        // A fire on the car goes back to its pool with it.
        game->PlayCarBurningParticle(car.Object().Position(), car.Object());
        Vec3 ground = cameraObject->Position();
        ground.y = 0;
        car.Object().SetPosition(ground + c.offset);
        car.isImpact = c.thrown;
        if (c.touches) {
            SceneObject& other = GetScene().CreateObject("other");
            other.SetTag(c.touches);
            car.DeliverTriggerEnter(other.AddComponent<BoxCollider>());
        }
        Frames(1);
        EXPECT_EQ(!car.Object().ActiveSelf(), c.retired);
        ParticleEffect& fire = *game->listCarBurningParticle[0];
        EXPECT_EQ(fire.Object().Parent() == nullptr, c.retired);
        EXPECT_EQ(fire.Object().ActiveSelf(), !c.retired);
    }
}

// The throw follows the player's speed and is pushed up further from below; a car's
// maxThrowRise caps how fast it rises, so late in a run it still lands in the picture.
TEST_F(TrafficCar, AHitThrowsNoFasterUpThanTheCarsLimit) {
    for (float limit : {std::numeric_limits<float>::infinity(), 12.0f}) {
        SCOPED_TRACE(limit);
        firstPathNumber = 0;
        Start();
        game->PlayingGame();
        Frames(70);
        player->Object().SetPosition({0, 0, 100});
        game->CreateCar({0, 0, 200});
        CarController& car = *Car(game->listCarControl[0]);
        car.maxThrowRise = limit;
        Frames(1);
        // Above the player's car, as when the dead car tumbles in under it.
        car.Object().SetPosition({0, 1.5f, 101});
        car.DeliverTriggerEnter(PlayerCollider());
        Frames(2);
        const float rise = car.rigid->Velocity().y;
        if (std::isinf(limit)) {
            EXPECT_GT(rise, 20.0f);  // full speed, mass 1: the formula's throw
        } else {
            EXPECT_LE(rise, limit);
            EXPECT_GT(rise, limit - 1.0f);
        }
        // However it is pushed later on.
        car.rigid->SetVelocity({0, 40, 0});
        Frames(1);
        EXPECT_LE(car.rigid->Velocity().y, limit);
    }
}

TEST_F(TrafficCar, AHitInItsFirstFrameIsNotUndoneByItsReset) {
    firstPathNumber = 0;
    Start();
    game->CreateCar(player->Object().Position() + Vec3{1.5f, 0, 3});  // overlapping the player
    CarController& car = *Car(game->listCarControl[0]);
    Frames(1);  // the physics contact comes before the reset
    EXPECT_TRUE(car.isImpact);
    Frames(12);
    EXPECT_TRUE(car.isImpact);
    EXPECT_FALSE(car.rigid->IsKinematic());
    EXPECT_FALSE(car.meshCollider->IsTrigger());
    car.DeliverTriggerEnter(PlayerCollider());
    Frames(12);
    EXPECT_EQ(car.Object().ChildCount(), 1u);
    EXPECT_EQ(game->listCarBurningParticle.size(), 1u);
}

TEST_F(TrafficCar, ACarTakenAgainComesBackAsNewHoweverItWasRetired) {
    struct Case {
        const char* name;
        bool byRecycler;  // deactivated as it is, not through DisableObject
    };
    for (Case c : {Case{"DisableObject", false}, Case{"the recycler", true}}) {
        SCOPED_TRACE(c.name);
        firstPathNumber = 0;
        Start();
        game->CreateCar({1.75f, 0, 100});
        CarController& car = *Car(game->listCarControl[0]);
        Frames(1);
        car.DeliverTriggerEnter(PlayerCollider());
        Frames(5);
        Material& material = car.render->GetMaterial();
        EXPECT_EQ(material.color, Color::White());  // the white flash, texture off
        EXPECT_EQ(material.mainTexture, nullptr);
        Frames(120);
        EXPECT_EQ(material.color, game->carBurningColor);
        EXPECT_EQ(material.mainTexture, carTexture);
        EXPECT_EQ(carMaterial->color, Color(0.8f, 0.1f, 0.1f, 1));  // shared material untouched
        ASSERT_EQ(car.Object().ChildCount(), 1u);
        ParticleEffect& fire = *car.Object().Child(0).GetComponent<ParticleEffect>();

        if (c.byRecycler) {
            recycler->DeliverTriggerEnter(*car.meshCollider);
            ASSERT_FALSE(car.Object().ActiveSelf());
        } else {
            car.DisableObject();
        }
        car.Object().SetPosition({4, 6, 8});
        car.Object().SetEulerAngles({30, 40, 50});
        game->CreateCar({1.75f, 2, 70});
        ASSERT_EQ(game->listCarControl.size(), 1u);
        // At once, before the reset a frame later: unburnt, own colours, parked physics.
        EXPECT_EQ(car.Object().ChildCount(), 0u);
        EXPECT_EQ(fire.Object().Parent(), nullptr);
        EXPECT_FALSE(fire.Object().ActiveSelf());
        EXPECT_EQ(material.color, Color(0.8f, 0.1f, 0.1f, 1));
        EXPECT_EQ(material.mainTexture, carTexture);
        EXPECT_TRUE(car.meshCollider->IsTrigger());
        EXPECT_TRUE(car.rigid->IsKinematic());
        EXPECT_TRUE(car.isImpact);  // until the reset one frame after activation
        Frames(1);
        EXPECT_FALSE(car.isImpact);
        EXPECT_EQ(car.Object().Position(), (Vec3{1.75f, 0, 70}));
        const Quat q = car.Object().Rotation();
        EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-6f);  // no rotation
        EXPECT_EQ(car.originalColor, Color(0.8f, 0.1f, 0.1f, 1));

        // It is hit like a new car, and the fire pool hands out the same effect again.
        car.DeliverTriggerEnter(PlayerCollider());
        EXPECT_TRUE(car.isImpact);
        Frames(20);
        ASSERT_EQ(car.Object().ChildCount(), 1u);
        EXPECT_EQ(game->listCarBurningParticle.size(), 1u);
    }
}

}  // namespace
}  // namespace lr::test
