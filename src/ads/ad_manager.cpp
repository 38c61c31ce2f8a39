/*
 * Decides when ads appear and what a rewarded video pays, passing the actual display to two ad
 * network adapters. Game state changes run down one countdown per interstitial rule, and a rule
 * that reaches zero shows the first network in its list that is ready. For rewarded videos, the
 * readiness check remembers which network to play, and the closing callback only records the
 * outcome. The next Update then turns that outcome into a continued game, a game over or coins.
 */
#include "ads/ad_manager.h"

#include "ads/admob_controller.h"
#include "ads/placement_ad_controller.h"
#include "core/game_manager.h"
#include "platform/core/random.h"
#include "screens/ui_manager.h"
#include "services/coin_manager.h"
#include "services/services_manager.h"

namespace lr {

namespace {

// A network whose adapter is not published is treated as never ready and never showing.
AdmobController* Admob() {
    return AdmobController::Instance.Get();
}
PlacementAdController* Placement() {
    return PlacementAdController::Instance.Get();
}

}  // namespace

// Null when no services manager is published, so callers must check the result.
AdManager* AdManager::Service() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->AdManager() : nullptr;
}

// Copies the settings only. The countdowns, the chosen rewarded network and a pending video result
// belong to the running instance and are not carried over.
AdManager::AdManager(const AdManager& other)
    : ComponentOf(other),
      bannerAdType(other.bannerAdType),
      showingBannerAdDelay(other.showingBannerAdDelay),
      listShowInterstitialAdConfig(other.listShowInterstitialAdConfig),
      showingRewardedVideoAdDelay(other.showingRewardedVideoAdDelay),
      listRewardedAdType(other.listRewardedAdType),
      minRewardedCoins(other.minRewardedCoins),
      maxRewardedCoins(other.maxRewardedCoins),
      rewardDelay(other.rewardDelay) {}

void AdManager::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &AdManager::GameManager_GameStateChanged);
}

void AdManager::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &AdManager::GameManager_GameStateChanged);
}

void AdManager::Start() {
    // One countdown per rule, at the same index as its rule; the state handler relies on this
    // pairing.
    listShowAdCount.clear();
    for (const ShowAdConfig& rule : listShowInterstitialAdConfig)
        listShowAdCount.push_back(rule.GameStateCountForShowingAd);

    if (bannerAdType == BannerAdType::PLACEMENT) {
        if (PlacementAdController* placement = Placement())
            placement->ShowBanner(showingBannerAdDelay);
    } else if (bannerAdType == BannerAdType::ADMOB) {
        if (AdmobController* admob = Admob()) admob->LoadAndShowBanner(showingBannerAdDelay);
    }

    AdmobController* admob = Admob();
    // Everything below concerns AdMob alone, so the countdowns and the banner have to be handled
    // before this return.
    if (!admob) return;
    for (const ShowAdConfig& rule : listShowInterstitialAdConfig)
        for (InterstitialAdType type : rule.ListInterstitialAdType)
            if (type == InterstitialAdType::ADMOB) admob->RequestInterstitial();
    for (RewardedAdType type : listRewardedAdType)
        if (type == RewardedAdType::ADMOB) admob->RequestRewardedVideo();
}

// --- Interstitials ---------------------------------------------------------------------------

bool AdManager::IsInterstitialReady(InterstitialAdType type) const {
    // Any type other than PLACEMENT is treated as AdMob, here and in ShowInterstitial, so the
    // check and the display agree on the network.
    if (type == InterstitialAdType::PLACEMENT) {
        PlacementAdController* placement = Placement();
        return placement && placement->IsInterstitialReady();
    }
    AdmobController* admob = Admob();
    return admob && admob->IsInterstitialReady();
}

void AdManager::ShowInterstitial(InterstitialAdType type, float delay) const {
    if (type == InterstitialAdType::PLACEMENT) {
        if (PlacementAdController* placement = Placement()) placement->ShowInterstitial(delay);
    } else if (AdmobController* admob = Admob()) {
        admob->ShowInterstitial(delay);
    }
}

void AdManager::GameManager_GameStateChanged(GameState state) {
    // Countdowns exist from the first frame on; a change before it has nothing to count.
    for (size_t i = 0; i < listShowInterstitialAdConfig.size() && i < listShowAdCount.size(); ++i) {
        const ShowAdConfig& rule = listShowInterstitialAdConfig[i];
        if (rule.GameStateForShowingAd != state) continue;
        // With a count of 3, the first two matching changes leave 2 and 1 and stop here; the third
        // reaches 0 and goes on. A count of 1 or less passes every time.
        if (--listShowAdCount[i] > 0) continue;
        // Restarted before readiness is known: if no network is ready, this turn is lost and the
        // rule waits for a full count again.
        listShowAdCount[i] = rule.GameStateCountForShowingAd;
        for (InterstitialAdType type : rule.ListInterstitialAdType) {
            if (!IsInterstitialReady(type)) continue;
            ShowInterstitial(type, rule.ShowingAdDelay);
            // List order is the order of preference, and one rule shows at most one ad per turn.
            break;
        }
    }
}

// --- Rewarded videos -------------------------------------------------------------------------

bool AdManager::IsRewardedVideoAdReady() {
    // Tries the networks in list order, so an earlier one wins when several are ready.
    for (RewardedAdType type : listRewardedAdType) {
        bool ready = false;
        if (type == RewardedAdType::PLACEMENT) {
            PlacementAdController* placement = Placement();
            ready = placement && placement->IsRewardedVideoReady();
        } else {
            AdmobController* admob = Admob();
            ready = admob && admob->IsRewardedVideoReady();
        }
        if (ready) {
            // ShowRewardedVideoAd plays this network, so the check should come before the show.
            // When nothing is ready, the previous choice stays.
            readyAdType = type;
            return true;
        }
    }
    return false;
}

void AdManager::ShowRewardedVideoAd() {
    if (readyAdType == RewardedAdType::ADMOB) {
        if (AdmobController* admob = Admob()) {
            admob->ShowRewardedVideo(showingRewardedVideoAdDelay);
            return;
        }
    } else if (PlacementAdController* placement = Placement()) {
        placement->ShowRewardedVideo(showingRewardedVideoAdDelay);
        return;
    }
    // No adapter to play it: the video ends unwatched, so a revive waiting on it ends too.
    OnRewardedVideoClosed(false);
}

void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
    // Only notes the result and leaves the game untouched until Update. If a second closing
    // arrives before then, it replaces the first.
    isRewarded = isFinishedVideo;
    isCalledback = true;
}

void AdManager::Update() {
    if (!isCalledback) return;
    // Cleared before acting, so one closing is settled once and a new one reported meanwhile is
    // kept for the next frame.
    isCalledback = false;
    GameManager* game = GameManager::Instance.Get();
    // The state is read now, not when the video started. It is true only with a game manager
    // present, which makes the `game->` calls below valid.
    const bool inRevive = game && game->GameState() == GameState::Revive;
    if (isRewarded) {
        if (inRevive)
            game->SetContinueGame();
        else
            GrantReward();
    } else if (inRevive) {
        game->GameOver();
    }
}

void AdManager::GrantReward() {
    int r = Random::Shared().Range(minRewardedCoins, maxRewardedCoins);
    // Integer division rounds down to a multiple of 5: 23 / 5 * 5 gives 20.
    int coins = r / 5 * 5;
    // The reward panel is preferred and receives the delay; without it the coins are added
    // directly and at once.
    if (UIManager* screens = UIManager::Instance.Get())
        screens->StartReward(rewardDelay, coins);
    else if (CoinManager* store =
                 ServicesManager::Instance ? ServicesManager::Instance->CoinManager() : nullptr)
        // Outside the gameplay scene there is no panel to pay through; the coins are not lost.
        store->AddCoins(coins);
}

}  // namespace lr
