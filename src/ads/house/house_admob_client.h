#pragma once
// The desktop's AdMob client: AdMob's operations served by the house ad network.

#include <memory>
#include <string>

#include "ads/admob_client.h"
#include "ads/house/house_ad_network.h"
#include "platform/core/handle.h"

namespace lr {

/// The shared rewarded video of the house AdMob client.
class HouseRewardedVideo final : public AdmobRewardedVideo, public Trackable {
  public:
    explicit HouseRewardedVideo(Handle<HouseAdNetwork> network) : network_(network) {}
    /// Starts a load unless one is loading or loaded.
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    /// Plays the loaded video. When the network cannot put it on the screen (another ad is
    /// up) it is closed at once without reward. Does nothing when none is loaded.
    void Show() override;

  private:
    Handle<HouseAdNetwork> network_;
    HouseAdLoad load_;
};

/// AdMob's client on the house network. Every object it makes talks to that network.
class HouseAdmobClient final : public AdmobClient {
  public:
    explicit HouseAdmobClient(Handle<HouseAdNetwork> network)
        : network_(network), rewarded_(network) {}

    void Initialize(const std::string& appId) override { appId_ = appId; }
    std::unique_ptr<AdmobBannerView> CreateBanner(const std::string& adUnitId,
                                                  AdPosition position) override;
    std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string& adUnitId) override;
    AdmobRewardedVideo& RewardBasedVideo() override { return rewarded_; }

  private:
    Handle<HouseAdNetwork> network_;
    HouseRewardedVideo rewarded_;
    std::string appId_;
};

}  // namespace lr
