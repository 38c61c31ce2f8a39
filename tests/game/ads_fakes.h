/*
 * Each fake answers readiness queries from plain fields and does no work of its own: a load or
 * show call only leaves a trace in a log, and no ad becomes loaded or closes until a test says so.
 * The logs are held by reference, so a log must outlive the client and the ads made with it. Tests
 * play the network's part by raising events on the fake ads or calling the recorded listener.
 */
#pragma once
// Test doubles of the two ad network clients: they record what the adapters ask for and let a
// test decide what is loaded and when the networks call back.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_client.h"
#include "ads/placement_client.h"

namespace lr::ads_test {

/// What the fake AdMob network saw, shared with the objects it made.
struct AdmobLog {
    int bannersCreated = 0;
    int bannerLoads = 0;
    int bannersDestroyed = 0;
    int interstitialsCreated = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    std::string appId;
};

class FakeInterstitial final : public AdmobInterstitial {
  public:
    explicit FakeInterstitial(AdmobLog& log) : log_(log) {}
    void LoadAd(const AdRequest&) override { ++log_.interstitialLoads; }
    bool IsLoaded() const override { return loaded; }
    // Counts even when nothing is loaded, so a zero count proves that the adapter held the show
    // back itself.
    void Show() override { ++log_.interstitialShows; }
    void Destroy() override { destroyed = true; }
    bool loaded = false;
    bool destroyed = false;

  private:
    AdmobLog& log_;
};

class FakeRewardedVideo final : public AdmobRewardedVideo {
  public:
    explicit FakeRewardedVideo(AdmobLog& log) : log_(log) {}
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        ++log_.rewardedLoads;
        lastUnit = adUnitId;
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++log_.rewardedShows; }
    bool loaded = false;
    std::string lastUnit;

  private:
    AdmobLog& log_;
};

class FakeAdmobClient final : public AdmobClient {
  public:
    // The member rewarded is initialised before log_, so it is built from the parameter, not from
    // the still unbound reference.
    explicit FakeAdmobClient(AdmobLog& log) : rewarded(log), log_(log) {}
    void Initialize(const std::string& appId) override { log_.appId = appId; }
    std::unique_ptr<AdmobBannerView> CreateBanner(const std::string&, AdPosition) override {
        ++log_.bannersCreated;
        return std::make_unique<Banner>(log_);
    }
    std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string&) override {
        ++log_.interstitialsCreated;
        auto ad = std::make_unique<FakeInterstitial>(log_);
        // Taken before ownership passes to the caller; the pointer dangles once that ad is freed.
        latestInterstitial = ad.get();
        return ad;
    }
    // The same object on every call, so its loaded flag and event handlers carry over from one
    // load to the next, unlike interstitials.
    AdmobRewardedVideo& RewardBasedVideo() override { return rewarded; }

    FakeRewardedVideo rewarded;
    /// The interstitial made last (owned by the adapter).
    FakeInterstitial* latestInterstitial = nullptr;

  private:
    struct Banner final : AdmobBannerView {
        explicit Banner(AdmobLog& log) : log(log) {}
        void LoadAd(const AdRequest&) override { ++log.bannerLoads; }
        void Hide() override {}
        void Destroy() override { ++log.bannersDestroyed; }
        AdmobLog& log;
    };
    AdmobLog& log_;
};

/// What the fake second network saw.
struct PlacementLog {
    std::vector<std::string> shows;
    // One entry per load request, so the size is also the load count: three loads in 15.6 s give
    // about 5.5, 10.5 and 15.5.
    std::vector<double> bannerLoadTimes;
    int bannerShows = 0;
    bool initialised = false;
    // Not owned; null until a listener is added, and a later one replaces it.
    PlacementAdListener* listener = nullptr;
    std::map<std::string, bool> ready;
    bool bannerLoaded = false;
};

class FakePlacementClient final : public PlacementClient {
  public:
    /// `clock` gives the time stamps recorded for banner loads.
    FakePlacementClient(PlacementLog& log, const double* clock) : log_(log), clock_(clock) {}
    void Initialize(const std::string&, bool) override { log_.initialised = true; }
    void AddListener(PlacementAdListener& listener) override { log_.listener = &listener; }
    // Reads the clock at the moment of the call, so the pointed-to time must stay alive and
    // current.
    void LoadBanner(const std::string&) override { log_.bannerLoadTimes.push_back(*clock_); }
    bool IsBannerLoaded() const override { return log_.bannerLoaded; }
    void ShowBanner(const std::string&) override { ++log_.bannerShows; }
    void HideBanner(bool) override {}
    // An id no test has set is inserted as false, hence not ready.
    bool IsReady(const std::string& placementId) override { return log_.ready[placementId]; }
    void Show(const std::string& placementId) override { log_.shows.push_back(placementId); }

  private:
    PlacementLog& log_;
    const double* clock_;
};

}  // namespace lr::ads_test
