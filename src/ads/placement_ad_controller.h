#pragma once
// The adapter of the second ad network, which is addressed by a game ID and named placements
// and reports through a listener.

#include <memory>
#include <string>

#include "ads/placement_client.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

/// Behaviour on the surviving service holder, published as `Instance` (the first one live
/// keeps it; it withdraws when destroyed). It is its network's listener and talks to the
/// network only through the PlacementClient handed to UseClient before the object goes live.
/// Every show runs as a timed routine on this adapter's object.
///
/// A rewarded video asked for while its placement is not ready is reported at once as not
/// finished (the network would never call back for it).
class PlacementAdController final : public BehaviourOf<PlacementAdController>,
                                    public PlacementAdListener {
  public:
    /// The adapter in charge, or none.
    static Handle<PlacementAdController> Instance;
    /// Seconds between banner load requests until a banner has loaded.
    static constexpr float kBannerRetrySeconds = 5.0f;

    // Settings (scene data).
    std::string adGameID;
    std::string bannerAdPlacementID;
    std::string videoAdPlacementID;
    std::string rewardedVideoAdPlacementID;
    bool enableTestMode = false;

    PlacementAdController() = default;
    /// Clones keep the settings, not the client.
    PlacementAdController(const PlacementAdController& other);
    ~PlacementAdController() override;

    /// The network client (owned). Call before the object goes live.
    void UseClient(std::unique_ptr<PlacementClient> client) { client_ = std::move(client); }
    PlacementClient* Client() const { return client_.get(); }

    /// After `delay` seconds of game time shows the banner placement once one has loaded,
    /// asking for a load every kBannerRetrySeconds until then.
    void ShowBanner(float delay);
    void HideBanner(bool destroyBanner);
    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    /// After `delay` seconds of game time shows the interstitial placement if it is ready.
    void ShowInterstitial(float delay);
    /// After `delay` seconds of game time shows the rewarded placement; when it is not ready
    /// the video is reported as not finished instead.
    void ShowRewardedVideo(float delay);

    // The network's listener.
    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStarted(const std::string& placementId) override;
    void OnAdFinished(const std::string& placementId, ShowResult result) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

  private:
    Routine BannerRoutine(float delay);
    Routine InterstitialRoutine(float delay);
    Routine RewardedVideoRoutine(float delay);

    std::unique_ptr<PlacementClient> client_;
    bool initialised_ = false;
};

}  // namespace lr
