// The player car's health: upgrade levels, damage and healing locks, death, revive, game over.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/system/log.h"
#include "player/data_controller.h"
#include "player_test_fixture.h"

namespace lr {
namespace {

TEST(DataController, HealthAndHealingValuesPerLevel) {
    struct Case {
        int level;
        float health, healing;
    };
    const Case cases[] = {{1, 30, 5},      {2, 31.4f, 5.5f}, {3, 32.8f, 6},      {10, 42.6f, 9.5f},
                          {25, 63.6f, 17}, {49, 97.2f, 29},  {50, 98.6f, 29.5f}, {0, 30, 5},
                          {-4, 30, 5}};  // nothing stored below 1 adds steps
    for (const Case& c : cases) {
        EXPECT_NEAR(DataController::ValueAtLevel(c.level, 30, 100), c.health, 1e-4f) << c.level;
        EXPECT_NEAR(DataController::ValueAtLevel(c.level, 5, 30), c.healing, 1e-4f) << c.level;
    }
    // A hand-edited store with an absurd level still answers at once.
    EXPECT_NEAR(DataController::ValueAtLevel(2000000000, 30, 100), 30 + 1.4f * 1999999999, 1e5f);
    EXPECT_EQ(DataController::ValueAtLevel(std::numeric_limits<int>::min(), 30, 100), 30);
}

class PlayerHealth : public testing::PlayerTest {
  protected:
    struct Recorder : Trackable {
        std::vector<std::pair<float, float>> bar;
        std::vector<PlayerState> states;
        std::vector<GameState> gameStates;
        void OnBar(float maxHealth, float current) { bar.emplace_back(maxHealth, current); }
        void OnState(PlayerState s) { states.push_back(s); }
        void OnGame(GameState s) { gameStates.push_back(s); }
    } seen;

    void SetUp() override {
        PlayerController::HealthBarChanged.Subscribe(&seen, &Recorder::OnBar);
        PlayerController::PlayerStateChanged.Subscribe(&seen, &Recorder::OnState);
        GameManager::GameStateChanged.Subscribe(&seen, &Recorder::OnGame);
        PlayerTest::SetUp();
    }
    void TearDown() override {
        PlayerController::HealthBarChanged.Unsubscribe(&seen, &Recorder::OnBar);
        PlayerController::PlayerStateChanged.Unsubscribe(&seen, &Recorder::OnState);
        GameManager::GameStateChanged.Unsubscribe(&seen, &Recorder::OnGame);
        PlayerTest::TearDown();
    }
    size_t HealingSounds() const {
        size_t n = 0;
        for (const AudioEvent& e : device->Events())
            n += e.kind == AudioCall::PlayOneShot && e.clip == "healing";
        return n;
    }
};

TEST_F(PlayerHealth, FreshInstallReadsLevelOneAndStoresOnlyTheHealthLevel) {
    // The car read the health level at its first frame.
    EXPECT_EQ(store().GetInt(DataController::Health_Level_PPK, -1), 1);
    EXPECT_EQ(DataController::Get_Healing_Level(), 1);
    EXPECT_FALSE(store().HasKey(DataController::Healing_Level_PPK));
    DataController::Increase_Health_Level(9);
    DataController::Increase_Healing_Level(24);
    EXPECT_NEAR(DataController::Get_Health_Value(), 42.6f, 1e-4f);
    EXPECT_NEAR(DataController::Get_Healing_Value(), 17.0f, 1e-4f);

    // The next car starts with the upgraded maximum.
    Restart();
    Build();
    EXPECT_NEAR(player->CurrentHealth(), 42.6f, 1e-4f);
}

TEST_F(PlayerHealth, StoredLevelsReadBackWithinOneToFiftyLoggedOncePerBadValue) {
    struct Case {
        int stored;
        int level;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::min(), 1}, {-3, 1}, {0, 1}, {1, 1}, {50, 50}, {51, 50},
        {std::numeric_limits<int>::max(), 50}};
    for (const Case& c : cases) {
        store().SetInt(DataController::Health_Level_PPK, c.stored);
        store().SetInt(DataController::Healing_Level_PPK, c.stored);
        ScopedLogCapture log;
        for (int reads = 0; reads < 3; ++reads) {
            EXPECT_EQ(DataController::Get_Health_Level(), c.level) << c.stored;
            EXPECT_EQ(DataController::Get_Healing_Level(), c.level) << c.stored;
        }
        float health = DataController::Get_Health_Value();
        EXPECT_GE(health, 30.0f) << c.stored;
        EXPECT_LE(health, 98.6f + 1e-4f) << c.stored;
        bool bad = c.stored != c.level;
        EXPECT_EQ(log.Lines().size(), bad ? 2u : 0u) << c.stored;  // one per key
        // An upgrade stores a level in range again, never past the top.
        DataController::Increase_Health_Level(1);
        EXPECT_EQ(store().GetInt(DataController::Health_Level_PPK), std::min(c.level + 1, 50));
    }
}

TEST_F(PlayerHealth, DamageIsLockedForHalfASecond) {
    game->PlayingGame();
    player->TakeDamage(7);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 23);
    Step(18);  // 0.3 s
    player->TakeDamage(7);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 23);
    player->IncreaseHealth();  // a health pack within the hit's lock is used up for nothing
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 23);
    EXPECT_EQ(HealingSounds(), 0u);
    Step(18);  // 0.6 s
    player->TakeDamage(7);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 16);
    EXPECT_EQ(seen.bar, (std::vector<std::pair<float, float>>{{30, 30}, {30, 23}, {30, 16}}));
}

TEST_F(PlayerHealth, HealingIsCappedShowsItsEffectsAndLocksForOnePointTwoSeconds) {
    game->PlayingGame();
    player->IncreaseHealth();  // at full health: keeps the maximum, yet sounds, shows, locks
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
    EXPECT_EQ(HealingSounds(), 1u);
    EXPECT_TRUE(star->ActiveSelf());
    EXPECT_TRUE(aura->ActiveSelf());
    EXPECT_TRUE(player->IsAdjustingHealth());
    Step(60);
    player->TakeDamage(10);  // protected
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
    Step(13);  // past 1.2 s
    EXPECT_FALSE(star->ActiveSelf());
    EXPECT_FALSE(player->IsAdjustingHealth());
    player->TakeDamage(10);
    Step(31);
    player->IncreaseHealth();
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 25);
    Step(73);
    DataController::Increase_Healing_Level(20);  // 15 per pack now: capped at the maximum
    player->IncreaseHealth();
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
}

TEST_F(PlayerHealth, FirstDeathOffersTheReviveWhichRestoresTheCarWhereItDied) {
    PlayAndRamp();
    Hold(0.8f);
    Step(20);
    ASSERT_NE(player->LeftTrail(), nullptr);
    const Vec3 deathPlace = Car().Position();
    seen.gameStates.clear();
    player->TakeDamage(30);  // exactly the remaining health kills
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 0);
    EXPECT_EQ(seen.bar.back(), (std::pair<float, float>{30, 0}));
    EXPECT_EQ(player->PlayerState(), PlayerState::Die);
    EXPECT_EQ(game->GameState(), GameState::Revive);
    EXPECT_EQ(seen.gameStates, (std::vector<GameState>{GameState::Revive}));
    EXPECT_EQ(player->LastPos(), deathPlace);
    EXPECT_FALSE(Car().GetComponent<RigidBody>()->IsKinematic());
    EXPECT_FALSE(Car().GetComponent<MeshCollider>()->IsTrigger());
    EXPECT_TRUE(burning->ActiveSelf());
    EXPECT_EQ(player->LeftTrail(), nullptr);
    // The white flash, then the crash screenshot with the car in its own look, then burnt.
    EXPECT_EQ(CarLook().color, Color::White());
    EXPECT_EQ(CarLook().mainTexture, nullptr);
    int shotFrame = 0;
    for (int frame = 1; frame <= 12 && !shotFrame; ++frame) {
        ScopedLogCapture log;  // headless: the capture logs that there is no frame to read
        Step();
        bool shot = false;
        for (const std::string& line : log.Lines()) shot |= line.find("screenshot") != line.npos;
        if (!shot) continue;
        shotFrame = frame;
        EXPECT_EQ(CarLook().color, carMaterial->color);
        EXPECT_EQ(CarLook().mainTexture, carMaterial->mainTexture);
    }
    EXPECT_GE(shotFrame, 9);  // after 0.15 s of white
    Step(120);
    EXPECT_EQ(CarLook().color, game->carBurningColor);
    player->TakeDamage(5);  // a dead car takes no more damage
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 0);
    SceneObject& wall = scene().CreateObject("Wall");  // nor is its tumbling body straightened
    wall.SetTag("LeftWall");
    player->DeliverTriggerEnter(wall.AddComponent<BoxCollider>(Vec3(1, 2, 40)));
    EXPECT_FALSE(player->TouchDisable());
    EXPECT_FALSE(player->HitLeftWall());

    // The body was thrown; the revive puts it back where it died, straight, full and protected.
    Car().SetPosition(deathPlace + Vec3(3, 2, 8));
    Car().SetEulerAngles({30, 70, 10});
    game->SetContinueGame();
    EXPECT_EQ(player->PlayerState(), PlayerState::Living);
    EXPECT_EQ(Car().Position(), deathPlace);
    EXPECT_EQ(Car().EulerAngles(), Vec3());
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
    EXPECT_EQ(seen.bar.back(), (std::pair<float, float>{30, 30}));
    EXPECT_TRUE(Car().GetComponent<RigidBody>()->IsKinematic());
    EXPECT_TRUE(Car().GetComponent<MeshCollider>()->IsTrigger());
    EXPECT_FALSE(burning->ActiveSelf());
    EXPECT_EQ(CarLook().color, carMaterial->color);
    EXPECT_TRUE(star->ActiveSelf());
    EXPECT_NEAR(player->MovingSpeed(), 40.0f / 60.0f, 1e-3f);  // the ramp starts again from 0
    player->TakeDamage(10);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
    Step(73);
    EXPECT_FLOAT_EQ(player->MovingSpeed(), 40.0f);

    // The second death of the run ends it.
    player->TakeDamage(12);
    Step(31);
    player->TakeDamage(18);
    EXPECT_EQ(game->GameState(), GameState::GameOver);
    EXPECT_EQ(seen.states,
              (std::vector<PlayerState>{PlayerState::Prepare, PlayerState::Living, PlayerState::Die,
                                        PlayerState::Living, PlayerState::Die}));
    Step(200);
    EXPECT_EQ(player->PlayerState(), PlayerState::Die);
}

TEST_F(PlayerHealth, ARevivePromptlyAfterDeathIsNotPaintedOverByTheFlashing) {
    PlayAndRamp();
    player->TakeDamage(30);
    Step(13);  // between a flash and its burnt colour
    game->SetContinueGame();
    Step(30);
    EXPECT_EQ(CarLook().color, carMaterial->color);
    EXPECT_EQ(CarLook().mainTexture, carMaterial->mainTexture);
}

TEST_F(PlayerHealth, HealingADeadCarRaisesTheBarAndTheReviveFillsItAnyway) {
    PlayAndRamp();
    player->TakeDamage(30);
    Step(31);
    player->IncreaseHealth();
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 5);
    EXPECT_EQ(seen.bar.back(), (std::pair<float, float>{30, 5}));
    Step(80);
    game->SetContinueGame();
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 30);
}

}  // namespace
}  // namespace lr
