// Whole runs of the game through the app driver, headless.

#include "app/game_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app_run_fixture.h"
#include "core/game_manager.h"
#include "platform/render/mesh_holder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"
#include "player/data_controller.h"
#include "player/player_controller.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/services_manager.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Drives whole headless runs through GameApp and judges them by the JSON report, the preference
// store or the live game objects. Headless() points the data, cache and report paths under the
// fixture's `dir`; a test then adds autopilot, a script or a frame count, and Report() reads back
// what the run left. Values a run should start with are put in `store` before the app is built.
// Tests that only need the outcome call Run(), while the shop test calls Start() and steps the
// frames itself, so it can inspect the scene before the app goes away.
class GameAppTest : public testing::AppRunFixture {
  protected:
    GameAppTest() : AppRunFixture("lanerush-app") {}
    Options Headless() {
        Options o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.cacheDir = (dir / "cache").string();
        o.reportFile = (dir / "report.json").string();
        return o;
    }
    // Gives a null json when the run left no report, which tests can assert on. Malformed text
    // makes parse() throw, and that fails the test too.
    nlohmann::json Report() {
        std::optional<std::string> text = ReadWholeFile(dir / "report.json");
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
};

TEST_F(GameAppTest, AutopilotPlaysTenMinutesOfRunsAndReportsThem) {
    Options o = Headless();
    o.autopilot = true;
    o.frames = 36000;
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    nlohmann::json r = Report();
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(r["frames"], 36000);
    // 36000 frames at 1/60 s each make 600 s of game time; the tolerance absorbs the rounding of
    // the summed steps.
    EXPECT_NEAR(r["gameSeconds"].get<double>(), 600.0, 0.01);
    EXPECT_EQ(r["scene"], "Gameplay");
    // contains() is used because operator[] on a non-const json object would add a missing key as
    // null.
    for (const char* key :
         {"state", "score", "bestScore", "coins", "health", "maxHealth", "segmentsLaid", "pools",
          "stateChanges", "frameMs", "frameLoopMs", "peakRssMb"})
        EXPECT_TRUE(r.contains(key)) << key;
    // Several whole runs: each death offers the revive, the bot skips it, and restarts.
    int playing = 0, gameOvers = 0;
    for (const auto& c : r["stateChanges"]) {
        playing += c["state"] == "Playing";
        gameOvers += c["state"] == "GameOver";
    }
    EXPECT_GE(gameOvers, 2);
    // Every GameOver needs a Playing before it, and the frame limit may cut off one last run that
    // has not ended, so Playing can be ahead.
    EXPECT_GE(playing, gameOvers);
    EXPECT_GT(r["bestScore"].get<int>(), 60);  // the best run outlasts the first minute
    EXPECT_GT(r["segmentsLaid"].get<int>(), 100);
    EXPECT_GT(r["pools"]["listCarControl"].get<int>(), 0);
}

TEST_F(GameAppTest, MalformedScriptIsRefusedBeforeAnythingIsWritten) {
    {
        // The inner block closes the stream, which flushes the script to disk before the app opens
        // it.
        std::ofstream script(dir / "bad.txt");
        // The first line is valid and the second has a word where the time belongs, so one bad
        // line must refuse the whole script.
        script << "0.5 tap PlayBtn\nsoon quit\n";
    }
    Options o = Headless();
    o.scriptFile = (dir / "bad.txt").string();
    GameApp app(o);
    EXPECT_EQ(app.Run(), 2);
    EXPECT_FALSE(fs::exists(dir / "report.json"));
    EXPECT_FALSE(fs::exists(dir / "data" / "preferences.json"));
}

TEST_F(GameAppTest, ScriptedTapsStartARunAndSkipTheReviveToGameOver) {
    {
        std::ofstream script(dir / "run.txt");
        // The bot-free run dies against traffic on its own; skipping the revive ends it.
        script << "0.5 tap PlayBtn\n";
        // One tap a second from 5 to 169 s, since the moment of death is not known beforehand.
        // Taps made while the button is not showing must not fail the run.
        for (int t = 5; t < 170; t += 1) script << t << " tap SkipBtn\n";
        script << "170 quit\n";
    }
    Options o = Headless();
    o.scriptFile = (dir / "run.txt").string();
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    nlohmann::json r = Report();
    std::vector<std::string> states;
    for (const auto& c : r["stateChanges"]) states.push_back(c["state"]);
    // Stops here if fewer states were recorded, because the indexing below would run past the end.
    // Later states are left unchecked.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], "Prepare");
    EXPECT_EQ(states[1], "Playing");
    EXPECT_EQ(states[2], "Revive");
    EXPECT_EQ(states[3], "GameOver");
}

TEST_F(GameAppTest, ScriptedRunBuysAnUpgradeAndACarThenDrivesIt) {
    store->SetInt(CoinManager::PPK_COINS, 1000);
    {
        std::ofstream script(dir / "shop.txt");
        script << "0.5 tap UpgradeBtn\n"        // the menu loads the shop 0.5 s later
                  "1.5 tap UpgradeHealthBtn\n"  // 100 coins: health level 2
                  "2.0 tap BackBtn\n"
                  "2.5 tap CharacterBtn\n"
                  "3.5 drag 500 640 300 640 0.3\n"  // one car along
                  "4.5 tap SelectBtn\n"             // locked: not on screen
                  "4.6 tap UnlockBtn\n"             // 250 coins
                  "5.0 tap SelectBtn\n"
                  "6.0 tap PlayBtn\n";
    }
    Options o = Headless();
    o.scriptFile = (dir / "shop.txt").string();
    // 420 frames are 7 s, one second past the tap on PlayBtn: enough to reach the Gameplay scene
    // and still be in the Playing state.
    o.frames = 7 * 60;
    GameApp app(o);
    ASSERT_EQ(app.Start(), 0);
    for (int i = 0; i < o.frames; ++i) app.StepHeadless();

    ServicesManager* services = ServicesManager::Instance.Get();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(app.GetEngine().GetScene().Name(), "Gameplay");
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_EQ(DataController::Get_Health_Level(), 2);
    EXPECT_EQ(services->CharacterManager()->SelectedIndex(), 1);
    // 1000 coins less 100 for the upgrade and 250 for the car leave 650; coins picked up in the
    // first second of driving may add to that.
    EXPECT_GE(services->CoinManager()->Coins(), 650);
    // The player car wears the bought car, with the health of the bought level.
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Object().GetComponent<MeshHolder>()->SharedMesh(),
              services->CharacterManager()->Character(1)->GetComponent<MeshHolder>()->SharedMesh());
    // The expected health comes from the game's own formula, so this checks that the bought level
    // reaches the player, not the formula itself.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), DataController::ValueAtLevel(2, 30, 100));
}

TEST_F(GameAppTest, ReportCarriesTheUpgradeLevelsAndTheSelectedCar) {
    // Three different values, so a report that mixed up two of the fields would fail.
    store->SetInt(DataController::Health_Level_PPK, 7);
    store->SetInt(DataController::Healing_Level_PPK, 3);
    store->SetInt(CharacterManager::Selected_Character_Key, 2);
    Options o = Headless();
    o.frames = 5;
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    nlohmann::json r = Report();
    EXPECT_EQ(r["healthLevel"], 7);
    EXPECT_EQ(r["healingLevel"], 3);
    EXPECT_EQ(r["selectedCar"], 2);
}

TEST_F(GameAppTest, ScriptedRunClaimsTheDailyRewardOnTheGameOverScreen) {
    fs::create_directories(dir / "data");  // the claim writes the store to disk at once
    {
        std::ofstream script(dir / "daily.txt");
        script << "0.5 tap PlayBtn\n";
        // The two loops write 5 to 59 and then 5.5 to 59.5, out of time order in the file. Parsed
        // actions come out ordered by time, so the taps alternate: skip at 5, claim at 5.5, skip
        // at 6.
        for (int t = 5; t < 60; t += 1) script << t << " tap SkipBtn\n";
        // Tapped until the game-over screen offers it; later taps meet the countdown.
        for (int t = 5; t < 60; t += 1) script << t << ".5 tap DailyRewardBtn\n";
        script << "70 quit\n";
    }
    Options o = Headless();
    o.scriptFile = (dir / "daily.txt").string();
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    nlohmann::json r = Report();
    ASSERT_EQ(r["state"], "GameOver");
    // 50 coins of a fresh install, the pickups of one short run, and a reward of 150 to 200.
    EXPECT_GE(r["coins"].get<int>(), 50 + 150);
    const std::string record = store->GetString("TARNBYGAMES_DAILY_REWARD_TIME");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], '-');
    // The stored total must match the reported one, so a reward that was counted but not saved
    // fails here.
    EXPECT_EQ(store->GetInt("TARNBY_COINS"), r["coins"].get<int>());
}

}  // namespace
}  // namespace lr
