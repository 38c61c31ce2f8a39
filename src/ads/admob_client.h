#pragma once
// What the AdMob adapter needs from the AdMob network's client library, and nothing more.
// A phone build implements these on the vendor SDK (see README.md in this folder); the desktop
// build serves the game's own house ads through them (house/house_admob_client.h).

#include <memory>
#include <string>

#include "platform/core/event.h"

namespace lr {

/// The targeting of one load. The game asks for nothing special: a default request, made anew
/// for every load.
struct AdRequest {};

/// Where the banner sits on the screen.
enum class AdPosition { Bottom = 0, Top = 1 };

/// One banner, full-width adaptive, created for an ad unit at a position. Once a load fills,
/// the network shows it by itself.
class AdmobBannerView {
  public:
    virtual ~AdmobBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    /// Takes the banner off the screen for good; the object may then only be released.
    virtual void Destroy() = 0;
};

/// One interstitial for an ad unit. `OnAdClosed` is raised when the player closes it.
class AdmobInterstitial {
  public:
    virtual ~AdmobInterstitial() = default;
    Event<> OnAdClosed;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    /// Releases the ad; no event is raised afterwards.
    virtual void Destroy() = 0;
};

/// The network's single shared rewarded-video object. `OnAdRewarded` is raised when the video
/// has been watched far enough to grant its reward; `OnAdClosed` when it leaves the screen.
class AdmobRewardedVideo {
  public:
    virtual ~AdmobRewardedVideo() = default;
    Event<> OnAdClosed;
    Event<> OnAdRewarded;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The AdMob network. All calls and events happen on the frame-loop thread.
class AdmobClient {
  public:
    virtual ~AdmobClient() = default;
    virtual void Initialize(const std::string& appId) = 0;
    /// A new default request.
    virtual AdRequest BuildRequest() { return AdRequest{}; }
    /// A full-width adaptive banner for `adUnitId` at `position` (owned by the caller).
    virtual std::unique_ptr<AdmobBannerView> CreateBanner(const std::string& adUnitId,
                                                          AdPosition position) = 0;
    /// An interstitial for `adUnitId` (owned by the caller).
    virtual std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    /// The shared rewarded-video object; it lives as long as the client.
    virtual AdmobRewardedVideo& RewardBasedVideo() = 0;
};

}  // namespace lr
