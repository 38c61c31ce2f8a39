/*
 * Sets up the game's ads in a scene: one house network, two controllers that reach it through
 * their own clients, and a manager told which controllers to use for which kind of ad. The game
 * content decides how often and how fast the network fills, and whether banners and interstitials
 * are configured at all. The controllers and the manager share one object created with `holder`,
 * and the manager is what the caller gets back.
 */
#include "content/ads/ad_services.h"

#include <memory>

#include "ads/ad_manager.h"
#include "ads/admob_controller.h"
#include "ads/house/house_ad_network.h"
#include "ads/house/house_admob_client.h"
#include "ads/house/house_placement_client.h"
#include "ads/placement_ad_controller.h"
#include "content/ads/house_ad_screens.h"
#include "content/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace lr {

namespace {

// The identifiers the game is registered under with the two networks. The desktop's house
// networks accept any; a phone build puts the store build's own here.
constexpr const char* kAdmobAppId = "lanerush-admob-app";
constexpr const char* kAdmobBannerId = "lanerush-admob-banner";
constexpr const char* kAdmobInterstitialId = "lanerush-admob-interstitial";
constexpr const char* kAdmobRewardedId = "lanerush-admob-rewarded";
constexpr const char* kPlacementGameId = "lanerush-placement-game";
constexpr const char* kBannerPlacement = "banner";
// This name and the rewarded one are used twice below, as the controller's placement IDs and in
// the client's sets; the shared constants keep the two in step.
constexpr const char* kVideoPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

}  // namespace

AdManager& BuildAdServices(Scene& scene, SceneObject& holder, const GameContent& content) {
    HouseAdNetwork& network = BuildHouseAdNetwork(scene, holder);
    // Without ads nothing ever fills, so no rewarded video is ever ready either.
    network.fillRate = content.noAds ? 0.0f : content.adFill;
    network.loadSeconds = content.adLatency;

    SceneObject& adapters = scene.CreateObject("AdNetworks", &holder);
    AdmobController& admob = adapters.AddComponent<AdmobController>();
    admob.androidAdmobAppId = kAdmobAppId;
    admob.androidBannerId = kAdmobBannerId;
    admob.androidInterstitialId = kAdmobInterstitialId;
    admob.androidRewardedBaseVideoId = kAdmobRewardedId;
    admob.bannerPosition = AdPosition::Bottom;
    // This client and the placement client below get a pointer to the same network, so the fill
    // rate and load time set above apply to both.
    admob.UseClient(std::make_unique<HouseAdmobClient>(&network));

    PlacementAdController& placement = adapters.AddComponent<PlacementAdController>();
    placement.adGameID = kPlacementGameId;
    placement.bannerAdPlacementID = kBannerPlacement;
    placement.videoAdPlacementID = kVideoPlacement;
    placement.rewardedVideoAdPlacementID = kRewardedPlacement;
    placement.enableTestMode = false;
    // The first set holds the rewarded placement, the second the plain video one. Both have the
    // same type, so swapping them would still compile.
    placement.UseClient(
        std::make_unique<HousePlacementClient>(&network, std::set<std::string>{kRewardedPlacement},
                                               std::set<std::string>{kVideoPlacement}));

    AdManager& ads = adapters.AddComponent<AdManager>();
    ads.listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::PLACEMENT};
    // With ads off, the banner type and the interstitial rules keep the manager's defaults; the
    // rewarded list above is set either way.
    if (!content.noAds) {
        ads.bannerAdType = BannerAdType::ADMOB;
        ads.showingBannerAdDelay = 0.5f;
        ShowAdConfig everyThirdGameOver;
        everyThirdGameOver.GameStateForShowingAd = GameState::GameOver;
        everyThirdGameOver.GameStateCountForShowingAd = 3;
        // After the game-over screen has come up (0.5 s), so the card lands on it.
        everyThirdGameOver.ShowingAdDelay = 0.8f;
        everyThirdGameOver.ListInterstitialAdType = {InterstitialAdType::ADMOB,
                                                     InterstitialAdType::PLACEMENT};
        ads.listShowInterstitialAdConfig = {everyThirdGameOver};
    }
    return ads;
}

}  // namespace lr
