// Whole runs of the game through the app driver, headless.

#include "app/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

class GameAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lanerush-app-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = std::make_unique<PreferenceStore>(dir / "data" / "preferences.json");
        PreferenceStore::Override(store.get());
    }
    void TearDown() override {
        PreferenceStore::Override(nullptr);
        store.reset();
        fs::remove_all(dir);
    }
    Options Headless() {
        Options o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.cacheDir = (dir / "cache").string();
        o.reportFile = (dir / "report.json").string();
        return o;
    }
    nlohmann::json Report() {
        std::optional<std::string> text = ReadWholeFile(dir / "report.json");
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    fs::path dir;
    std::unique_ptr<PreferenceStore> store;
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
    EXPECT_NEAR(r["gameSeconds"].get<double>(), 600.0, 0.01);
    EXPECT_EQ(r["scene"], "Gameplay");
    for (const char* key : {"state", "score", "bestScore", "coins", "health", "maxHealth",
                            "segmentsLaid", "pools", "stateChanges", "frameMs", "frameLoopMs",
                            "peakRssMb"})
        EXPECT_TRUE(r.contains(key)) << key;
    // Several whole runs: each death offers the revive, the bot skips it, and restarts.
    int playing = 0, gameOvers = 0;
    for (const auto& c : r["stateChanges"]) {
        playing += c["state"] == "Playing";
        gameOvers += c["state"] == "GameOver";
    }
    EXPECT_GE(gameOvers, 2);
    EXPECT_GE(playing, gameOvers);
    EXPECT_GT(r["bestScore"].get<int>(), 60);  // the best run outlasts the first minute
    EXPECT_GT(r["segmentsLaid"].get<int>(), 100);
    EXPECT_GT(r["pools"]["listCarControl"].get<int>(), 0);
}

TEST_F(GameAppTest, MalformedScriptIsRefusedBeforeAnythingIsWritten) {
    {
        std::ofstream script(dir / "bad.txt");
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
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], "Prepare");
    EXPECT_EQ(states[1], "Playing");
    EXPECT_EQ(states[2], "Revive");
    EXPECT_EQ(states[3], "GameOver");
}

}  // namespace
}  // namespace lr
