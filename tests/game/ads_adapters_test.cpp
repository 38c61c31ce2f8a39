// The two network adapters against test doubles of their clients: loads, shows, the timing of
// their routines and what they report to the scheduler.

#include "ads_test_fixture.h"

namespace lr::ads_test {
namespace {

TEST_F(AdsTest, AdaptersPublishTheFirstInstanceAndWithdrawWhenDestroyed) {
    Build();
    EXPECT_EQ(AdmobController::Instance.Get(), admob);
    EXPECT_EQ(PlacementAdController::Instance.Get(), placement);
    // A second adapter does not take over.
    SceneObject& other = scene().CreateObject("MoreAds");
    other.AddComponent<AdmobController>();
    other.AddComponent<PlacementAdController>();
    EXPECT_EQ(AdmobController::Instance.Get(), admob);
    EXPECT_EQ(PlacementAdController::Instance.Get(), placement);
    scene().DestroyImmediate(admob->Object());
    EXPECT_EQ(AdmobController::Instance.Get(), nullptr);
    EXPECT_EQ(PlacementAdController::Instance.Get(), nullptr);
}

TEST_F(AdsTest, AdmobInterstitialAskedWhileNotLoadedStartsANewLoad) {
    Build();
    Step();
    EXPECT_FALSE(admob->IsInterstitialReady());
    EXPECT_EQ(admobLog.interstitialsCreated, 1);
    EXPECT_EQ(admobLog.interstitialLoads, 1);
    // Asking again replaces the one still loading.
    FakeInterstitial* first = admobFake->latestInterstitial;
    EXPECT_FALSE(admob->IsInterstitialReady());
    EXPECT_EQ(admobLog.interstitialsCreated, 2);
    EXPECT_NE(admobFake->latestInterstitial, first);

    admobFake->latestInterstitial->loaded = true;
    EXPECT_TRUE(admob->IsInterstitialReady());
    EXPECT_EQ(admobLog.interstitialsCreated, 2);
    admob->ShowInterstitial(0.2f);
    Step(6);
    EXPECT_EQ(admobLog.interstitialShows, 0);  // the delay is not over
    Step(8);
    EXPECT_EQ(admobLog.interstitialShows, 1);

    // Closing it loads the next one; showing an unloaded one requests it instead.
    admobFake->latestInterstitial->OnAdClosed.Raise();
    EXPECT_EQ(admobLog.interstitialsCreated, 3);
    admob->ShowInterstitial(0);
    Step();
    EXPECT_EQ(admobLog.interstitialShows, 1);
    EXPECT_EQ(admobLog.interstitialsCreated, 4);
}

TEST_F(AdsTest, AdmobRewardedVideoReportsWhetherTheRewardCameBeforeTheClose) {
    Build();
    Step();
    game->PlayingGame();
    game->GameOver();
    int loads = admobLog.rewardedLoads;

    // Closed before the reward: not finished.
    admobFake->rewarded.OnAdClosed.Raise();
    EXPECT_EQ(admobLog.rewardedLoads, loads + 1);
    EXPECT_EQ(admobFake->rewarded.lastUnit, "rewarded-unit");
    int coins = Coins();
    Seconds(6);
    EXPECT_EQ(Coins(), coins);

    // Rewarded, then closed: finished (coins on the game-over screen), and the flag is cleared.
    admobFake->rewarded.OnAdRewarded.Raise();
    EXPECT_TRUE(admob->IsCompletedRewardedVideo());
    admobFake->rewarded.OnAdClosed.Raise();
    EXPECT_FALSE(admob->IsCompletedRewardedVideo());
    EXPECT_EQ(admobLog.rewardedLoads, loads + 2);
    Seconds(6);
    EXPECT_GE(Coins(), coins + 40);
}

TEST_F(AdsTest, AdmobRewardedDelayRunsInRealTimeWhileGameTimeStandsStill) {
    Build();
    Step();
    admobFake->rewarded.loaded = true;
    admob->ShowRewardedVideo(0.2f);
    // Game time frozen (time scale 0), real time running at 60 frames a second.
    for (int i = 0; i < 11; ++i) engine().Frame(0.0f, 1.0f / 60.0f);
    EXPECT_EQ(admobLog.rewardedShows, 0);
    for (int i = 0; i < 2; ++i) engine().Frame(0.0f, 1.0f / 60.0f);
    EXPECT_EQ(admobLog.rewardedShows, 1);
}

TEST_F(AdsTest, AdmobRewardedVideoWithNothingLoadedReportsNotFinished) {
    Build();
    Step();
    game->PlayingGame();
    game->Revive();
    int loads = admobLog.rewardedLoads;
    admob->ShowRewardedVideo(0);
    Step(2);
    EXPECT_EQ(admobLog.rewardedShows, 0);
    EXPECT_EQ(admobLog.rewardedLoads, loads + 1);
    EXPECT_EQ(game->GameState(), GameState::GameOver);
}

TEST_F(AdsTest, SecondNetworkReportsOnlyItsRewardedPlacement) {
    struct Case {
        const char* placement;
        ShowResult result;
        GameState after;  // from Revive
    };
    const Case cases[] = {
        {"rewardedVideo", ShowResult::Finished, GameState::Playing},
        {"rewardedVideo", ShowResult::Skipped, GameState::GameOver},
        {"rewardedVideo", ShowResult::Failed, GameState::GameOver},
        {"video", ShowResult::Finished, GameState::Revive},
        {"rewardedvideo", ShowResult::Finished, GameState::Revive},  // exact comparison
    };
    Build();
    Step();
    ASSERT_TRUE(placementLog.initialised);
    ASSERT_EQ(placementLog.listener, placement);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::to_string(static_cast<int>(c.result)));
        game->PlayingGame();
        game->Revive();
        placementLog.listener->OnAdFinished(c.placement, c.result);
        Step();
        EXPECT_EQ(game->GameState(), c.after);
    }
}

TEST_F(AdsTest, SecondNetworkShowsOnlyReadyPlacements) {
    Build();
    Step();
    game->PlayingGame();
    game->Revive();
    // Interstitial: skipped when not ready at show time.
    placement->ShowInterstitial(0.2f);
    Seconds(0.3f);
    EXPECT_TRUE(placementLog.shows.empty());
    placementLog.ready["video"] = true;
    placement->ShowInterstitial(0.2f);
    Seconds(0.3f);
    EXPECT_EQ(placementLog.shows, (std::vector<std::string>{"video"}));

    // Rewarded: a ready placement is shown and the outcome waits for the listener...
    placementLog.ready["rewardedVideo"] = true;
    placement->ShowRewardedVideo(0.2f);
    Seconds(0.3f);
    EXPECT_EQ(placementLog.shows.back(), "rewardedVideo");
    EXPECT_EQ(game->GameState(), GameState::Revive);
    // ...an unready one is reported at once as not finished.
    placementLog.ready["rewardedVideo"] = false;
    placement->ShowRewardedVideo(0.2f);
    Seconds(0.3f);
    EXPECT_EQ(placementLog.shows.size(), 2u);
    EXPECT_EQ(game->GameState(), GameState::GameOver);
}

TEST_F(AdsTest, SecondNetworkBannerLoadsEveryFiveSecondsAfterItsDelay) {
    Build([](AdManager& m) {
        m.bannerAdType = BannerAdType::PLACEMENT;
        m.showingBannerAdDelay = 0.5f;
    });
    Step();
    Seconds(15.6f);
    ASSERT_EQ(placementLog.bannerLoadTimes.size(), 3u);
    // No load before 5.5 s, then one every 5 s (to the frame).
    const double expected[] = {5.5, 10.5, 15.5};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(placementLog.bannerLoadTimes[i], expected[i], 0.05) << i;
    EXPECT_EQ(placementLog.bannerShows, 0);

    placementLog.bannerLoaded = true;
    Step(2);
    EXPECT_EQ(placementLog.bannerShows, 1);
    Seconds(10);
    EXPECT_EQ(placementLog.bannerShows, 1);
    EXPECT_EQ(placementLog.bannerLoadTimes.size(), 3u);
}

}  // namespace
}  // namespace lr::ads_test
