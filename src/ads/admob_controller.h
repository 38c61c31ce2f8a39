#pragma once
// The adapter of the AdMob network: banner, interstitial and rewarded video behind the
// scheduler's small set of operations.

#include <memory>
#include <string>

#include "ads/admob_client.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

/// Behaviour on the surviving service holder, published as `Instance` (the first one live
/// keeps it; it withdraws when destroyed). It talks to its network only through the
/// AdmobClient handed to UseClient before the object goes live. Every show runs as a timed
/// routine on this adapter's object. Rewarded-video outcomes go to the ad scheduler's
/// OnRewardedVideoClosed.
///
/// A rewarded video asked for while none is loaded is reported at once as not finished, so a
/// revive waiting on it ends instead of hanging.
class AdmobController final : public BehaviourOf<AdmobController> {
  public:
    /// The adapter in charge, or none.
    static Handle<AdmobController> Instance;

    // Settings (scene data).
    std::string androidAdmobAppId;
    std::string androidBannerId;
    AdPosition bannerPosition = AdPosition::Bottom;
    std::string androidInterstitialId;
    std::string androidRewardedBaseVideoId;

    AdmobController() = default;
    /// Clones keep the settings, not the client or the ads.
    AdmobController(const AdmobController& other);
    ~AdmobController() override;

    /// The network client (owned). Call before the object goes live.
    void UseClient(std::unique_ptr<AdmobClient> client) { client_ = std::move(client); }
    AdmobClient* Client() const { return client_.get(); }

    /// After `delay` seconds of game time replaces the banner by a new one and loads it.
    void LoadAndShowBanner(float delay);
    void HideBanner();
    /// Replaces the interstitial by a new one and starts loading it.
    void RequestInterstitial();
    /// Starts loading the shared rewarded video.
    void RequestRewardedVideo();
    /// True when the interstitial is loaded; otherwise requests a new one and answers false.
    bool IsInterstitialReady();
    /// True when the rewarded video is loaded; otherwise requests one and answers false.
    bool IsRewardedVideoReady();
    /// After `delay` seconds of game time shows the interstitial, or requests it again.
    void ShowInterstitial(float delay);
    /// After `delay` seconds of real time shows the rewarded video; when none is loaded it
    /// requests one and reports the video as not finished.
    void ShowRewardedVideo(float delay);

    /// True between the network's rewarded event and the next closed event.
    bool IsCompletedRewardedVideo() const { return isCompletedRewardedVideo; }

    // Network events.
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Routine BannerRoutine(float delay);
    Routine InterstitialRoutine(float delay);
    Routine RewardedVideoRoutine(float delay);
    void DestroyInterstitial();

    std::unique_ptr<AdmobClient> client_;
    std::unique_ptr<AdmobBannerView> bannerView;
    std::unique_ptr<AdmobInterstitial> interstitial;
    std::unique_ptr<AdmobInterstitial> retiredInterstitial_;
    AdmobRewardedVideo* rewardBasedVideo = nullptr;
    bool isCompletedRewardedVideo = false;
};

}  // namespace lr
