// A whole scripted game with the real leaderboard server: open the board from the menu, pick a
// name, confirm, and find the player's own row in the report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "leaderboard_fixture.h"
#include "platform/storage/file_io.h"

namespace lr::leaderboard_test {
namespace {

namespace fs = std::filesystem;

TEST(LeaderboardApp, AScriptedPlayerPicksANameAndSeesItsRow) {
    leaderboard::test::TempDir dir;
    leaderboard::ServerSettings settings;
    settings.boards = {{kWriteCode, kReadCode}};
    leaderboard::test::RunningServer server(settings, dir.File("board.db"));
    ASSERT_EQ(server.Get(std::string("/lb/") + kWriteCode + "/add-pipe/Top+Gun/4000"), 200);

    fs::create_directories(dir.File("data"));
    std::ofstream(dir.File("data/leaderboard.conf"))
        << "# the board this game plays on\nboard=" << kWriteCode << ":" << kReadCode << "\n";
    // Headless game time goes at the real pace while a request is on its way, so each reply
    // is in before the next tap however loaded the machine is.
    std::ofstream(dir.File("script.txt")) << "2 tap LeaderboardBtn\n"
                                             "12 tap UsernameInput\n"
                                             "12.2 type Zed Runner\n"
                                             "12.5 tap ConfirmBtn\n"
                                             "22 tap CloseBtn\n"
                                             "22.5 tap LeaderboardBtn\n"
                                             "32 quit\n";
    PreferenceStore store(dir.File("data/preferences.json"));
    PreferenceStore::Override(&store);
    Options options;
    options.headless = true;
    options.dt = 0.002f;
    options.dataDir = dir.File("data");
    options.cacheDir = dir.File("cache");
    options.reportFile = dir.File("report.json");
    options.scriptFile = dir.File("script.txt");
    options.leaderboardUrl = server.Base();
    {
        GameApp app(options);
        ASSERT_EQ(app.Run(), 0);
    }
    PreferenceStore::Override(nullptr);

    const auto text = ReadWholeFile(dir.File("report.json"));
    ASSERT_TRUE(text);
    const nlohmann::json report = nlohmann::json::parse(*text);
    EXPECT_EQ(report["savedUsername"], "Zed Runner");
    const nlohmann::json& rows = report["leaderboardRows"];
    ASSERT_TRUE(rows.is_array());
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0], (nlohmann::json{{"rank", 1}, {"name", "Top Gun"}, {"score", 4000}}));
    // The second opening's board holds the name posted with the first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (nlohmann::json{{"rank", 2}, {"name", "Zed Runner"}, {"score", 0}}));
}

}  // namespace
}  // namespace lr::leaderboard_test
