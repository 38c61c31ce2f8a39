// The ad scheduler: counted interstitial rules, rewarded-video readiness and the outcome of a
// video, against test doubles of both networks.

#include <set>

#include "ads_test_fixture.h"

namespace lr::ads_test {
namespace {

ShowAdConfig Rule(GameState state, int count, std::vector<InterstitialAdType> networks) {
    ShowAdConfig rule;
    rule.GameStateForShowingAd = state;
    rule.GameStateCountForShowingAd = count;
    rule.ShowingAdDelay = 0;
    rule.ListInterstitialAdType = std::move(networks);
    return rule;
}

using enum InterstitialAdType;

TEST_F(AdsTest, EveryThirdGameOverShowsAnInterstitial) {
    Build([](AdManager& m) {
        m.listShowInterstitialAdConfig = {Rule(GameState::GameOver, 3, {PLACEMENT})};
    });
    placementLog.ready["video"] = true;
    Step();
    std::vector<size_t> showsAfter;
    for (int i = 0; i < 6; ++i) {
        Enter(GameState::GameOver);
        Step(2);
        showsAfter.push_back(placementLog.shows.size());
    }
    EXPECT_EQ(showsAfter, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(placementLog.shows.front(), "video");
    // Other states do not count.
    Enter(GameState::Playing);
    Enter(GameState::Revive);
    EXPECT_EQ(manager->ShowAdCounts(), (std::vector<int>{3}));
}

TEST_F(AdsTest, InterstitialComesFromTheFirstReadyNetworkOrTheTurnIsLost) {
    Build([](AdManager& m) {
        m.listShowInterstitialAdConfig = {Rule(GameState::GameOver, 1, {ADMOB, PLACEMENT})};
    });
    Step();
    // AdMob (first) has nothing loaded, the second network has: the second shows.
    placementLog.ready["video"] = true;
    int createdBefore = admobLog.interstitialsCreated;
    Enter(GameState::GameOver);
    Step(2);
    EXPECT_EQ(placementLog.shows.size(), 1u);
    // Asking AdMob while nothing was loaded started a new load.
    EXPECT_EQ(admobLog.interstitialsCreated, createdBefore + 1);

    // Neither ready: nothing shows, and the countdown has started again.
    placementLog.ready["video"] = false;
    Enter(GameState::GameOver);
    Step(2);
    EXPECT_EQ(placementLog.shows.size(), 1u);
    EXPECT_EQ(admobLog.interstitialShows, 0);
    EXPECT_EQ(manager->ShowAdCounts(), (std::vector<int>{1}));

    // AdMob ready: it is asked first and shows; the second network is not used.
    admobFake->latestInterstitial->loaded = true;
    Enter(GameState::GameOver);
    Step(2);
    EXPECT_EQ(admobLog.interstitialShows, 1);
    EXPECT_EQ(placementLog.shows.size(), 1u);
}

TEST_F(AdsTest, TwoRulesOnOneStateCountOnTheirOwn) {
    Build([](AdManager& m) {
        m.listShowInterstitialAdConfig = {Rule(GameState::GameOver, 2, {PLACEMENT}),
                                          Rule(GameState::GameOver, 3, {PLACEMENT})};
    });
    placementLog.ready["video"] = true;
    Step();
    std::vector<size_t> showsAfter;
    for (int i = 0; i < 6; ++i) {
        Enter(GameState::GameOver);
        Step(2);
        showsAfter.push_back(placementLog.shows.size());
    }
    // Entries 2, 4 and 6 fire the first rule, 3 and 6 the second: two at the sixth.
    EXPECT_EQ(showsAfter, (std::vector<size_t>{0, 1, 2, 3, 3, 5}));
}

TEST_F(AdsTest, CountOfOneOrLessShowsAtEveryEntry) {
    Build([](AdManager& m) {
        m.listShowInterstitialAdConfig = {Rule(GameState::Revive, 0, {PLACEMENT})};
    });
    placementLog.ready["video"] = true;
    Step();
    for (int i = 0; i < 3; ++i) Enter(GameState::Revive);
    Step(2);
    EXPECT_EQ(placementLog.shows.size(), 3u);
}

TEST_F(AdsTest, FirstFrameRequestsTheBannerAndWhatTheListsName) {
    Build([](AdManager& m) {
        m.bannerAdType = BannerAdType::ADMOB;
        m.showingBannerAdDelay = 0.5f;
        m.listShowInterstitialAdConfig = {Rule(GameState::GameOver, 3, {ADMOB, PLACEMENT, ADMOB})};
        m.listRewardedAdType = {RewardedAdType::PLACEMENT, RewardedAdType::ADMOB};
    });
    Step();
    EXPECT_EQ(manager->ShowAdCounts(), (std::vector<int>{3}));
    EXPECT_EQ(admobLog.interstitialsCreated, 2);  // one request per ADMOB entry
    EXPECT_EQ(admobLog.rewardedLoads, 1);
    EXPECT_EQ(admobLog.bannersCreated, 0);  // the banner waits its delay
    Seconds(0.5f);
    EXPECT_EQ(admobLog.bannersCreated, 1);
    EXPECT_EQ(admobLog.bannerLoads, 1);
}

class AdsReviveOutcome : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdsReviveOutcome, FinishedRevivesAbandonedEndsTheRun) {
    const bool finished = GetParam();
    Build([](AdManager& m) { m.listRewardedAdType = {RewardedAdType::PLACEMENT}; });
    Step();
    game->PlayingGame();
    game->Revive();
    manager->OnRewardedVideoClosed(finished);
    // Nothing happens inside the report itself: the per-frame step acts on it.
    EXPECT_EQ(game->GameState(), GameState::Revive);
    Step();
    EXPECT_EQ(game->GameState(), finished ? GameState::Playing : GameState::GameOver);
    EXPECT_EQ(game->IsRevived(), finished);
    Seconds(1);
    EXPECT_EQ(Coins(), 0);
}

INSTANTIATE_TEST_SUITE_P(Video, AdsReviveOutcome, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Finished" : "Abandoned"; });

TEST_F(AdsTest, FinishedVideoOutsideReviveGrantsAMultipleOfFiveThroughTheReward) {
    Build([](AdManager& m) {
        m.minRewardedCoins = 40;
        m.maxRewardedCoins = 80;
        m.rewardDelay = 0.2f;
    });
    Step();
    game->PlayingGame();
    game->GameOver();
    std::set<int> grants;
    for (int i = 0; i < 24; ++i) {
        int before = Coins();
        manager->OnRewardedVideoClosed(true);
        Seconds(6);  // the reward panel counts the coins in one by one
        int granted = Coins() - before;
        EXPECT_EQ(granted % 5, 0) << granted;
        EXPECT_GE(granted, 40);
        EXPECT_LE(granted, 75);
        grants.insert(granted);
    }
    EXPECT_GT(grants.size(), 3u);
    EXPECT_EQ(game->GameState(), GameState::GameOver);

    // An abandoned video outside Revive grants nothing and changes nothing.
    int before = Coins();
    manager->OnRewardedVideoClosed(false);
    Seconds(1);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(game->GameState(), GameState::GameOver);
}

TEST_F(AdsTest, SecondReportBeforeTheNextFrameReplacesTheFirst) {
    Build();
    Step();
    game->PlayingGame();
    game->Revive();
    manager->OnRewardedVideoClosed(true);
    manager->OnRewardedVideoClosed(false);
    Step();
    EXPECT_EQ(game->GameState(), GameState::GameOver);
}

TEST_F(AdsTest, RewardedVideoGoesToTheNetworkFoundReady) {
    Build([](AdManager& m) {
        m.showingRewardedVideoAdDelay = 0;
        m.listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::PLACEMENT};
    });
    Step();
    // Before any query found one, the second network is used.
    placementLog.ready["rewardedVideo"] = true;
    manager->ShowRewardedVideoAd();
    Step();
    EXPECT_EQ(placementLog.shows, (std::vector<std::string>{"rewardedVideo"}));

    // AdMob has nothing: the second network is found ready, and AdMob starts a load.
    int loadsBefore = admobLog.rewardedLoads;
    EXPECT_TRUE(manager->IsRewardedVideoAdReady());
    EXPECT_EQ(manager->ReadyAdType(), RewardedAdType::PLACEMENT);
    EXPECT_EQ(admobLog.rewardedLoads, loadsBefore + 1);

    admobFake->rewarded.loaded = true;
    EXPECT_TRUE(manager->IsRewardedVideoAdReady());
    EXPECT_EQ(manager->ReadyAdType(), RewardedAdType::ADMOB);
    manager->ShowRewardedVideoAd();
    Step();
    EXPECT_EQ(admobLog.rewardedShows, 1);

    // None ready: false, and the network remembered stays.
    admobFake->rewarded.loaded = false;
    placementLog.ready["rewardedVideo"] = false;
    EXPECT_FALSE(manager->IsRewardedVideoAdReady());
    EXPECT_EQ(manager->ReadyAdType(), RewardedAdType::ADMOB);
}

TEST_F(AdsTest, ReviveWithNoVideoToShowEndsInGameOver) {
    Build([](AdManager& m) {
        m.showingRewardedVideoAdDelay = 0.2f;
        m.listRewardedAdType = {RewardedAdType::PLACEMENT};
    });
    Step();
    game->PlayingGame();
    game->Revive();
    EXPECT_FALSE(manager->IsRewardedVideoAdReady());
    manager->ShowRewardedVideoAd();
    Seconds(0.5f);
    EXPECT_TRUE(placementLog.shows.empty());
    EXPECT_EQ(game->GameState(), GameState::GameOver);
}

TEST_F(AdsTest, EmptyRewardedListIsNeverReady) {
    Build();
    Step();
    EXPECT_FALSE(manager->IsRewardedVideoAdReady());
    EXPECT_EQ(manager->ReadyAdType(), RewardedAdType::PLACEMENT);
}

}  // namespace
}  // namespace lr::ads_test
