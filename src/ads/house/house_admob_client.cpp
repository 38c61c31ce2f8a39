/*
 * Serves banners, interstitials and a rewarded video from one shared house network, held by handle
 * because it may be gone before the ads are. A load is a value checked against the network's
 * clock, so nothing calls back when it fills. Banners poll theirs on the network's tick and show
 * themselves; interstitials and the rewarded video need LoadAd, then IsLoaded, then Show. Showing
 * one of those spends its load, and the closing callbacks hold a handle to the ad, so they do
 * nothing once it is gone.
 */
#include "ads/house/house_admob_client.h"

namespace lr {

namespace {

/// A banner that shows itself once its load has filled; a load that does not fill is retried,
/// as the network refreshes its banners.
class HouseBannerView final : public AdmobBannerView, public Trackable {
  public:
    explicit HouseBannerView(Handle<HouseAdNetwork> network) : network_(network) {}
    ~HouseBannerView() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        HouseAdNetwork* network = network_.Get();
        if (!network || destroyed_) return;
        load_ = network->StartLoad();
        // LoadAd may be called again for a fresh load; the flag keeps that from subscribing Watch
        // twice.
        if (!watching_) {
            network->Ticked.Subscribe(this, &HouseBannerView::Watch);
            watching_ = true;
        }
    }
    void Hide() override {
        hidden_ = true;
        // Only a banner that put itself up takes the network's banner down, so destroying one
        // still loading leaves another's on screen.
        if (HouseAdNetwork* network = network_.Get(); network && shown_) network->HideBanner();
        shown_ = false;
    }
    void Destroy() override {
        // Runs again from the destructor after an explicit Destroy; by then shown_ and watching_
        // are false, so the network is not touched twice.
        Hide();
        if (HouseAdNetwork* network = network_.Get(); network && watching_)
            network->Ticked.Unsubscribe(this, &HouseBannerView::Watch);
        watching_ = false;
        destroyed_ = true;
    }

  private:
    void Watch() {
        HouseAdNetwork* network = network_.Get();
        if (!network || shown_ || hidden_) return;
        double now = network->Now();
        if (load_.HasFailed(now)) {
            load_ = network->StartLoad();
        } else if (load_.IsLoaded(now)) {
            network->ShowBanner();
            shown_ = true;
        }
    }

    Handle<HouseAdNetwork> network_;
    HouseAdLoad load_;
    bool watching_ = false, shown_ = false, hidden_ = false, destroyed_ = false;
};

class HouseInterstitial final : public AdmobInterstitial, public Trackable {
  public:
    explicit HouseInterstitial(Handle<HouseAdNetwork> network) : network_(network) {}

    void LoadAd(const AdRequest&) override {
        if (HouseAdNetwork* network = network_.Get(); network && !destroyed_)
            load_ = network->StartLoad();
    }
    bool IsLoaded() const override {
        HouseAdNetwork* network = network_.Get();
        return network && !destroyed_ && load_.IsLoaded(network->Now());
    }
    void Show() override {
        HouseAdNetwork* network = network_.Get();
        if (!IsLoaded()) return;
        Handle<HouseInterstitial> self(this);
        // A refused show returns before the load is emptied, so the ad keeps its load for a later
        // try.
        if (!network->ShowInterstitial([self] {
                if (HouseInterstitial* ad = self.Get(); ad && !ad->destroyed_)
                    ad->OnAdClosed.Raise();
            }))
            return;
        load_ = {};  // one load, one show
    }
    void Destroy() override { destroyed_ = true; }

  private:
    Handle<HouseAdNetwork> network_;
    HouseAdLoad load_;
    bool destroyed_ = false;
};

}  // namespace

std::unique_ptr<AdmobBannerView> HouseAdmobClient::CreateBanner(const std::string&, AdPosition) {
    return std::make_unique<HouseBannerView>(network_);
}

std::unique_ptr<AdmobInterstitial> HouseAdmobClient::CreateInterstitial(const std::string&) {
    return std::make_unique<HouseInterstitial>(network_);
}

void HouseRewardedVideo::LoadAd(const AdRequest&, const std::string&) {
    HouseAdNetwork* network = network_.Get();
    if (!network) return;
    double now = network->Now();
    // A load in flight or a video waiting to be shown is kept.
    if (load_.started && !load_.HasFailed(now)) return;
    load_ = network->StartLoad();
}

bool HouseRewardedVideo::IsLoaded() const {
    HouseAdNetwork* network = network_.Get();
    return network && load_.IsLoaded(network->Now());
}

void HouseRewardedVideo::Show() {
    if (!IsLoaded()) return;
    // Emptied before the callbacks can run, so a LoadAd made from OnAdClosed starts a new load;
    // one still marked as started would make it return early. Unlike the interstitial, a refused
    // show spends the video too.
    load_ = {};
    Handle<HouseRewardedVideo> self(this);
    HouseAdNetwork::VideoCallbacks callbacks;
    callbacks.rewarded = [self] {
        if (HouseRewardedVideo* video = self.Get()) video->OnAdRewarded.Raise();
    };
    callbacks.closed = [self](bool) {
        if (HouseRewardedVideo* video = self.Get()) video->OnAdClosed.Raise();
    };
    if (!network_->ShowRewardedVideo(std::move(callbacks))) OnAdClosed.Raise();
}

}  // namespace lr
