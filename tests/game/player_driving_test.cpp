// The player car's driving: dressing, steering within the limit, skid trails, walls, speed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/box_collider.h"
#include "player_test_fixture.h"

namespace lr {
namespace {

constexpr float kEps = 1e-3f;

class PlayerDriving : public testing::PlayerTest {};

TEST_F(PlayerDriving, PrepareDressesTheCarAsTheSelectedCatalogueCar) {
    EXPECT_EQ(PlayerController::Instance.Get(), player);
    EXPECT_EQ(player->PlayerState(), PlayerState::Prepare);
    EXPECT_EQ(Car().GetComponent<MeshHolder>()->SharedMesh(), carMesh);
    EXPECT_EQ(Car().GetComponent<MeshCollider>()->SharedMesh(), carMesh);
    // Its own copy of the car's material, so flashing never touches the catalogue car.
    EXPECT_NE(Car().GetComponent<Renderer>()->SharedMaterial(), carMaterial);
    EXPECT_EQ(CarLook().color, carMaterial->color);
    EXPECT_EQ(CarLook().mainTexture, carMaterial->mainTexture);
    EXPECT_EQ(leftAnchor->LocalPosition(), Vec3(-0.7f, 0, -1.6f));
    EXPECT_EQ(rightAnchor->LocalPosition(), Vec3(0.7f, 0, -1.6f));
    EXPECT_FALSE(star->ActiveSelf());
    EXPECT_FALSE(aura->ActiveSelf());
    EXPECT_FALSE(burning->ActiveSelf());
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30.0f);

    // In Prepare a held touch neither moves nor turns the car.
    Hold(0.9f);
    Step(30);
    EXPECT_EQ(Car().Position(), Vec3());
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_EQ(player->LeftTrail(), nullptr);
}

TEST_F(PlayerDriving, ARestartedRunDrivesAtOnceWhicheverStartsFirst) {
    // After a game over the game controller enters Playing at its first frame; here it starts
    // before the car does.
    Restart();
    GameManager::isRestart = true;
    Build();
    EXPECT_EQ(game->GameState(), GameState::Playing);
    EXPECT_EQ(player->PlayerState(), PlayerState::Living);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30.0f);
    EXPECT_EQ(Car().GetComponent<MeshHolder>()->SharedMesh(), carMesh);
    Step(60);
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 40.0f);
    services.score->AddScore(60 - services.score->Score());
    Step();
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 45.0f);
}

TEST_F(PlayerDriving, TurnsRightUpToTheLimitIn38FramesAndMovesAlongItsHeading) {
    PlayAndRamp();
    ASSERT_FLOAT_EQ(player->MovingSpeed(), 40.0f);
    Hold(0.75f);
    Step(37);
    EXPECT_NEAR(Yaw(), 37 * 40.0f / 60.0f, kEps);  // 24.67: still below the limit
    Step();
    EXPECT_NEAR(Yaw(), 38 * 40.0f / 60.0f, kEps);  // 25.33: passed by less than one step
    Step();
    EXPECT_NEAR(Yaw(), 25.0f, kEps);  // set to the limit exactly
    Vec3 heading = player->MovingDirection();
    EXPECT_NEAR(heading.x, std::sin(25 * kDegToRad), kEps);
    EXPECT_NEAR(heading.z, std::cos(25 * kDegToRad), kEps);
    Vec3 before = Car().Position();
    Step(30);
    EXPECT_NEAR(Yaw(), 25.0f, kEps);
    Vec3 moved = Car().Position() - before;
    EXPECT_NEAR(moved.Length(), 40.0f * 0.5f, 0.01f);
    EXPECT_NEAR(moved.x / moved.Length(), heading.x, kEps);

    // Released: yaw and heading stay.
    Release();
    Step(10);
    EXPECT_NEAR(Yaw(), 25.0f, kEps);
    EXPECT_EQ(player->MovingDirection(), heading);
}

TEST_F(PlayerDriving, SteeringSideAndWhatIsIgnored) {
    PlayAndRamp();
    Hold(0.5f);  // the exact middle counts as left
    Step();
    EXPECT_LT(Yaw(), 0.0f);
    Release();
    Step();

    // A press the UI took does not steer.
    struct ButtonUnderPointer : FrameSystem {
        void OnInput(Engine& e) override {
            if (e.GetInput().PointerHeld()) e.GetInput().ConsumePointer();
        }
    } button;
    engine().AddSystem(button);
    float yaw = Yaw();
    Hold(0.9f);
    Step(5);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    EXPECT_EQ(player->LeftTrail(), nullptr);
    Release();
    Step();
    engine().RemoveSystem(button);

    // The arrow keys hold a half of the screen.
    engine().GetInput().FeedKey(Key::Right, true);
    Step(3);
    EXPECT_NEAR(Yaw(), yaw + 3 * 40.0f / 60.0f, kEps);
    ASSERT_NE(player->LeftTrail(), nullptr);
    engine().GetInput().FeedKey(Key::Right, false);
    Step();
    EXPECT_EQ(player->LeftTrail(), nullptr);
}

TEST_F(PlayerDriving, SkidTrailsRideWithTheCarAreLeftBehindAndReturnToThePool) {
    PlayAndRamp();
    Hold(0.2f);
    Step();
    SceneObject* left = player->LeftTrail();
    SceneObject* right = player->RightTrail();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->Parent(), &Car());
    EXPECT_NEAR(Distance(left->Position(), leftAnchor->Position()), 0.0f, 0.01f);
    Step(20);
    EXPECT_EQ(player->LeftTrail(), left);  // no more trails while they exist
    EXPECT_EQ(player->TrailObjectCount(), 2u);

    Release();
    Step();
    EXPECT_EQ(player->LeftTrail(), nullptr);
    EXPECT_EQ(left->Parent(), nullptr);  // left behind in the scene
    Vec3 laid = left->Position();
    Step(30);
    EXPECT_EQ(left->Position(), laid);
    EXPECT_TRUE(left->ActiveSelf());

    // After lingering and fading they go back to the pool, and the next touch reuses them.
    Step(static_cast<int>((player->trailLingerTime + player->trailFadeTime) * 60));
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());
    for (int touch = 0; touch < 5; ++touch) {
        Hold(touch % 2 ? 0.8f : 0.2f);
        Step(20);
        Release();
        Step(static_cast<int>((player->trailLingerTime + player->trailFadeTime) * 60) + 2);
    }
    EXPECT_EQ(player->TrailObjectCount(), 2u);
}

TEST_F(PlayerDriving, AWallStraightensTheCarAndBlocksTurnsTowardsIt) {
    struct Case {
        const char* tag;
        float towards, away;  // viewport x of a touch towards the wall and away from it
    };
    for (Case c : {Case{"LeftWall", 0.2f, 0.8f}, Case{"RightWall", 0.8f, 0.2f}}) {
        SCOPED_TRACE(c.tag);
        Restart();
        Build();
        SceneObject& wallObject = scene().CreateObject("Wall");
        wallObject.SetTag(c.tag);
        Collider& wall = wallObject.AddComponent<BoxCollider>(Vec3(1, 2, 40));
        const bool leftWall = c.towards < 0.5f;
        PlayAndRamp();
        Hold(c.towards);
        Step(30);  // 20 degrees towards the wall
        ASSERT_NEAR(std::fabs(Yaw()), 20.0f, kEps);
        player->DeliverTriggerEnter(wall);
        EXPECT_TRUE(player->TouchDisable());
        EXPECT_EQ(player->HitLeftWall(), leftWall);
        EXPECT_EQ(player->HitRightWall(), !leftWall);
        EXPECT_EQ(player->MovingDirection(), Vec3(0, 0, 1));
        EXPECT_EQ(player->LeftTrail(), nullptr);  // trails left behind at the contact

        // Straightening: the body turns back at the turning rate while the car runs along +Z,
        // and the touch still held neither turns it nor lays trails.
        float x = Car().Position().x;
        Step(29);
        EXPECT_TRUE(player->TouchDisable());
        EXPECT_NEAR(std::fabs(Yaw()), 20.0f - 30 * 40.0f / 60.0f, 0.02f);
        EXPECT_FLOAT_EQ(Car().Position().x, x);
        EXPECT_EQ(player->LeftTrail(), nullptr);
        Step(2);
        EXPECT_FALSE(player->TouchDisable());
        EXPECT_FLOAT_EQ(Yaw(), 0.0f);

        // Touches towards the wall do nothing; a second contact starts no second straightening.
        Step(10);
        EXPECT_FLOAT_EQ(Yaw(), 0.0f);
        EXPECT_EQ(player->MovingDirection(), Vec3(0, 0, 1));
        player->DeliverTriggerEnter(wall);
        EXPECT_FALSE(player->TouchDisable());
        Release();
        Step();

        // The first touch away clears the flag and turns at once.
        Hold(c.away);
        Step();
        EXPECT_FALSE(player->HitLeftWall());
        EXPECT_FALSE(player->HitRightWall());
        EXPECT_NEAR(std::fabs(Yaw()), 40.0f / 60.0f, kEps);
        Release();
        Step();
    }
}

TEST_F(PlayerDriving, SpeedRampsOverOneSecondAndRisesAtScoreMilestones) {
    game->PlayingGame();
    EXPECT_EQ(player->PlayerState(), PlayerState::Living);
    EXPECT_NEAR(player->MovingSpeed(), 40.0f / 60.0f, kEps);  // the ramp's first step runs at once
    Step(29);
    EXPECT_NEAR(player->MovingSpeed(), 20.0f, 0.01f);
    Step(31);
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 40.0f);

    ScoreManager& score = *services.score;
    auto scoreTo = [&](int value) {
        score.AddScore(value - score.Score());
        Step();
    };
    scoreTo(59);
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 40.0f);
    std::vector<float> speeds;
    for (int milestone = 60; milestone <= 540; milestone += 60) {
        scoreTo(milestone);
        Step(3);  // the same milestone raises the speed once
        speeds.push_back(player->MovingSpeed());
        scoreTo(milestone + 1);
    }
    EXPECT_EQ(speeds, (std::vector<float>{45, 50, 55, 60, 65, 70, 75, 80, 80}));
    EXPECT_EQ(player->PreviousScore(), 480);
}

TEST_F(PlayerDriving, TheStepThatReachesTheMaximumIsAppliedInFull) {
    player->maxMovingSpeed = 82;
    PlayAndRamp();
    ScoreManager& score = *services.score;
    for (int milestone = 60; milestone <= 600; milestone += 60) {
        score.AddScore(milestone - score.Score());
        Step();
    }
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 85.0f);
}

}  // namespace
}  // namespace lr
