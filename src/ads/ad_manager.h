#pragma once
// The ad scheduler: when ads are shown and what a watched rewarded video grants.

#include <vector>

#include "ads/ad_types.h"
#include "core/game_state.h"
#include "platform/core/behaviour.h"

namespace lr {

/// Service on the surviving service holder, reached as ServicesManager::Instance->AdManager()
/// (or AdManager::Service()). At its first frame (once per application run) it starts the
/// interstitial countdowns, asks for the banner and has the AdMob adapter load what the rules
/// and the rewarded list name. Every game state change counts towards the interstitial rules.
/// Rewarded videos come from the first ready network of `listRewardedAdType`; their outcome is
/// posted by the adapters into a one-slot mailbox and turned, in the per-frame step, into a
/// revive (in Revive, finished), a game over (in Revive, not finished) or a coin reward paid
/// through the screens' coin reward panel (any other state, finished).
///
/// It reaches the two adapters through their published instances; the scene data must provide
/// every adapter its lists name.
class AdManager final : public BehaviourOf<AdManager> {
  public:
    /// The scheduler of the service registry, or nullptr when there is none.
    static AdManager* Service();

    // Tuning (scene data).
    BannerAdType bannerAdType = BannerAdType::NONE;
    float showingBannerAdDelay = 0.5f;
    std::vector<ShowAdConfig> listShowInterstitialAdConfig;
    float showingRewardedVideoAdDelay = 0.2f;
    std::vector<RewardedAdType> listRewardedAdType;
    int minRewardedCoins = 40;
    int maxRewardedCoins = 80;  ///< excluded
    float rewardDelay = 0.2f;

    AdManager() = default;
    /// Clones keep the tuning, not the countdowns or the mailbox.
    AdManager(const AdManager& other);

    /// True when a listed network has a rewarded video ready; remembers the first such one.
    bool IsRewardedVideoAdReady();
    /// Shows a rewarded video on the network found by the latest readiness query (the second
    /// network until a query found one). No readiness check is made here.
    void ShowRewardedVideoAd();
    /// The adapters' report that a rewarded video has ended. Only fills the mailbox; a second
    /// report before the next frame replaces the first.
    void OnRewardedVideoClosed(bool isFinishedVideo);

    /// Handler of GameManager::GameStateChanged: counts the entry towards the rules.
    void GameManager_GameStateChanged(GameState state);

    /// One countdown per rule, in rule order (empty before the first frame).
    const std::vector<int>& ShowAdCounts() const { return listShowAdCount; }
    /// The network found ready by the latest readiness query.
    RewardedAdType ReadyAdType() const { return readyAdType; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    bool IsInterstitialReady(InterstitialAdType type) const;
    void ShowInterstitial(InterstitialAdType type, float delay) const;
    void GrantReward();

    std::vector<int> listShowAdCount;
    RewardedAdType readyAdType = RewardedAdType::PLACEMENT;
    bool isCalledback = false;
    bool isRewarded = false;
};

}  // namespace lr
