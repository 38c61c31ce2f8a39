// Pickups: money and health packs, their spin and who may collect them.

#include <gtest/gtest.h>

#include "road_scene.h"

namespace lr::test {
namespace {

using Pickup = RoadScene;

TEST_F(Pickup, AMoneyPackAddsTenCoinsInEveryStateWithABurstOnItsTopFace) {
    for (GameState state : {GameState::Prepare, GameState::Playing, GameState::GameOver}) {
        SCOPED_TRACE(GameStateName(state));
        firstPathNumber = 0;
        Start();
        if (state == GameState::Playing) game->PlayingGame();
        if (state == GameState::GameOver) game->GameOver();
        game->CreateMoneyPack({1.75f, 1, 100});
        SceneObject& pack = *game->listMoneyPack[0];
        const int before = coins->Coins();
        pack.GetComponent<ItemController>()->DeliverTriggerEnter(PlayerCollider());
        EXPECT_EQ(coins->Coins(), before + 10);
        EXPECT_EQ(prefs->GetInt(CoinManager::PPK_COINS, -1), before + 10);
        EXPECT_FALSE(pack.ActiveSelf());
        ASSERT_EQ(game->listMoneyExplodeParticle.size(), 1u);
        // The box is 1.4 high: its top face is 0.7 above the pack's centre.
        EXPECT_EQ(game->listMoneyExplodeParticle[0]->Object().Position(), (Vec3{1.75f, 1.7f, 100}));
    }
}

TEST_F(Pickup, OnlyThePlayersCarCollectsAPickup) {
    firstPathNumber = 0;
    Start();
    game->CreateMoneyPack({0, 1, 100});
    game->CreateCar({0, 0, 100});
    SceneObject& pack = *game->listMoneyPack[0];
    const int before = coins->Coins();
    auto* traffic = game->listCarControl[0]->Object().GetComponent<MeshCollider>();
    pack.GetComponent<ItemController>()->DeliverTriggerEnter(*traffic);
    EXPECT_TRUE(pack.ActiveSelf());
    EXPECT_EQ(coins->Coins(), before);
}

TEST_F(Pickup, AHealthPackHealsUnlessTheHealthLockIsOn) {
    firstPathNumber = 0;
    Start();
    game->PlayingGame();
    player->TakeDamage(7);
    ASSERT_FLOAT_EQ(player->CurrentHealth(), 23);  // level 1: 30 health, heals 5

    game->CreateHealthPack({0, 1, 100});
    SceneObject& early = *game->listHealthPack[0];
    early.GetComponent<ItemController>()->DeliverTriggerEnter(PlayerCollider());
    EXPECT_FALSE(early.ActiveSelf());  // used up within 0.5 s of the hit
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 23);

    Frames(31);
    game->CreateHealthPack({0, 1, 100});
    SceneObject& later = *game->listHealthPack[0];  // the same pack, taken again
    later.GetComponent<ItemController>()->DeliverTriggerEnter(PlayerCollider());
    EXPECT_FALSE(later.ActiveSelf());
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 28);
}

TEST_F(Pickup, SpinsAt150DegreesPerSecondOnlyWhilePlaying) {
    firstPathNumber = 0;
    Start();
    game->CreateHealthPack({0, 1, 300});
    SceneObject& pack = *game->listHealthPack[0];
    auto yaw = [&] { return pack.EulerAngles().y; };
    Frames(30);
    EXPECT_NEAR(yaw(), 0, 1e-3);
    game->PlayingGame();
    Frames(30);
    EXPECT_NEAR(yaw(), 75, 0.05);
    game->Revive();
    Frames(30);
    EXPECT_NEAR(yaw(), 75, 0.05);
    game->SetContinueGame();
    Frames(60);
    EXPECT_NEAR(yaw(), 225, 0.1);
}

// Once the crash stops the camera, a pickup the car has just passed would stay at the edge of
// the picture, huge; it goes back to its pool. While playing the camera drives past it.
TEST_F(Pickup, APassedPickupLeavesOnceTheRunStops) {
    struct Case {
        GameState state;
        float behind;  // units behind the place the camera keeps the car at
        bool kept;
    };
    for (Case c : {Case{GameState::Playing, 6, true}, Case{GameState::Revive, 6, false},
                   Case{GameState::GameOver, 6, false}, Case{GameState::GameOver, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << GameStateName(c.state) << ", " << c.behind);
        firstPathNumber = 0;
        Start();
        game->PlayingGame();
        if (c.state == GameState::Revive) game->Revive();
        if (c.state == GameState::GameOver) game->GameOver();
        const float carPlace = cameraObject->Position().z +
                               cameraObject->GetComponent<CameraController>()->originalZDistance;
        game->CreateMoneyPack({3.5f, 1, carPlace - c.behind});
        SceneObject& pack = *game->listMoneyPack[0];
        Frames(1);
        EXPECT_EQ(pack.ActiveSelf(), c.kept);
    }
}

}  // namespace
}  // namespace lr::test
