/*
 * Turns the game's requests for ads into calls on the owned PlacementClient and passes the
 * rewarded video's outcome to the AdManager. Start has to run with a client in place before
 * interstitials or rewarded videos count as ready. The show methods start routines that wait out
 * the delay and only then ask the client, so readiness is judged at the moment of showing, not of
 * asking.
 */
#include "ads/placement_ad_controller.h"

#include "ads/ad_manager.h"
#include "platform/system/log.h"

namespace lr {

Handle<PlacementAdController> PlacementAdController::Instance;

PlacementAdController::PlacementAdController(const PlacementAdController& other)
    : ComponentOf(other),
      PlacementAdListener(other),
      adGameID(other.adGameID),
      bannerAdPlacementID(other.bannerAdPlacementID),
      videoAdPlacementID(other.videoAdPlacementID),
      rewardedVideoAdPlacementID(other.rewardedVideoAdPlacementID),
      enableTestMode(other.enableTestMode) {}

PlacementAdController::~PlacementAdController() = default;

void PlacementAdController::Awake() {
    if (!Instance) Instance = this;
}

void PlacementAdController::OnDestroy() {
    // A duplicate that was never published must not clear the handle of the one in charge.
    if (Instance.Get() == this) Instance.Reset();
}

void PlacementAdController::Start() {
    if (!client_) {
        Log("PlacementAdController: no network client; no placement ads will show");
        return;
    }
    client_->Initialize(adGameID, enableTestMode);
    client_->AddListener(*this);
    // Set only when a client exists, so the readiness checks can test this flag alone before using
    // client_.
    initialised_ = true;
}

// --- Banner ----------------------------------------------------------------------------------

void PlacementAdController::ShowBanner(float delay) {
    StartRoutine(BannerRoutine(delay));
}

Routine PlacementAdController::BannerRoutine(float delay) {
    co_await WaitSeconds{delay};
    if (!client_) co_return;
    // The timer starts at zero, so an unloaded banner is first requested five seconds after the
    // delay ends: with a delay of 2, about 7 seconds after ShowBanner. Later requests follow at
    // five-second steps.
    float timer = 0;
    while (!client_->IsBannerLoaded()) {
        co_await NextFrame{};
        timer += Time().deltaTime;
        if (timer >= kBannerRetrySeconds) {
            timer = 0;
            client_->LoadBanner(bannerAdPlacementID);
        }
    }
    client_->ShowBanner(bannerAdPlacementID);
}

void PlacementAdController::HideBanner(bool destroyBanner) {
    if (client_) client_->HideBanner(destroyBanner);
}

// --- Interstitial and rewarded video ---------------------------------------------------------

bool PlacementAdController::IsInterstitialReady() {
    return initialised_ && client_->IsReady(videoAdPlacementID);
}

bool PlacementAdController::IsRewardedVideoReady() {
    return initialised_ && client_->IsReady(rewardedVideoAdPlacementID);
}

void PlacementAdController::ShowInterstitial(float delay) {
    StartRoutine(InterstitialRoutine(delay));
}

Routine PlacementAdController::InterstitialRoutine(float delay) {
    co_await WaitSeconds{delay};
    if (IsInterstitialReady()) client_->Show(videoAdPlacementID);
}

void PlacementAdController::ShowRewardedVideo(float delay) {
    StartRoutine(RewardedVideoRoutine(delay));
}

Routine PlacementAdController::RewardedVideoRoutine(float delay) {
    co_await WaitSeconds{delay};
    if (IsRewardedVideoReady()) {
        // From here the outcome arrives through OnAdFinished; returning keeps the report below
        // from sending a second one.
        client_->Show(rewardedVideoAdPlacementID);
        co_return;
    }
    // An unready placement never reaches the finished callback: report the outcome here.
    if (AdManager* ads = AdManager::Service()) ads->OnRewardedVideoClosed(false);
}

// --- Listener --------------------------------------------------------------------------------

void PlacementAdController::OnAdFinished(const std::string& placementId, ShowResult result) {
    // Interstitials end here too; without this test a finished one would be reported as a
    // completed rewarded video.
    if (placementId != rewardedVideoAdPlacementID) return;
    if (AdManager* ads = AdManager::Service())
        ads->OnRewardedVideoClosed(result == ShowResult::Finished);
}

// Readiness is polled through IsReady when a show is due, so nothing here has to act on these
// reports.
void PlacementAdController::OnAdReady(const std::string&) {}
void PlacementAdController::OnAdError(const std::string&) {}
void PlacementAdController::OnAdStarted(const std::string&) {}

}  // namespace lr
