// A scripted run through the app driver: the revive bought with a rewarded video.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

TEST(AdsScript, TapsReviveWaitsOutTheVideoAndKeepsDriving) {
    const fs::path dir =
        fs::temp_directory_path() / ("lanerush-app-ads-script-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    PreferenceStore store(dir / "data" / "preferences.json");
    PreferenceStore::Override(&store);
    {
        // The run without steering dies against traffic on its own, at a moment the script
        // cannot know: it offers the taps all along (a tap on a button not shown only logs).
        std::ofstream script(dir / "run.txt");
        script << "1 tap PlayBtn\n";
        for (double t = 4; t < 60; t += 0.5) script << t << " tap ReviveBtn\n";
        for (double t = 4; t < 70; t += 0.5) script << t << " tap AdCloseBtn\n";
    }
    Options o;
    o.headless = true;
    o.frames = 90 * 60;
    o.dataDir = (dir / "data").string();
    o.cacheDir = (dir / "cache").string();
    o.reportFile = (dir / "report.json").string();
    o.scriptFile = (dir / "run.txt").string();
    {
        ScopedLogCapture quiet;
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
    }
    std::optional<std::string> text = ReadWholeFile(dir / "report.json");
    ASSERT_TRUE(text);
    nlohmann::json r = nlohmann::json::parse(*text);
    PreferenceStore::Override(nullptr);
    fs::remove_all(dir);

    std::vector<std::pair<double, std::string>> states;
    for (const auto& c : r["stateChanges"]) states.emplace_back(c["t"], c["state"]);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[2].second, "Revive");
    // Back on the road after the 5 s video, and still driving a while later.
    ASSERT_EQ(states[3].second, "Playing");
    EXPECT_GT(states[3].first - states[2].first, 5.0);
    double drivenAfter =
        (states.size() > 4 ? states[4].first : r["gameSeconds"].get<double>()) - states[3].first;
    EXPECT_GT(drivenAfter, 3.0);
    EXPECT_EQ(r["ads"]["rewardedStarted"], 1);
    EXPECT_EQ(r["ads"]["rewardedFinished"], 1);
    EXPECT_EQ(r["ads"]["rewardedAbandoned"], 0);
    EXPECT_EQ(r["ads"]["bannersShown"], 1);
}

}  // namespace
}  // namespace lr
