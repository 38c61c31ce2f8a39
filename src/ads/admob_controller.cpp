/*
 * Connects the ad scheduler to the AdMob client by owning one banner, one interstitial and a
 * borrowed pointer to the client's shared rewarded video. Each show request starts a timed routine
 * that checks the ad again after its delay, then shows it or asks for a fresh load. When an
 * interstitial or video closes, the next load starts from its closed handler. Video results travel
 * from the network's rewarded and closed events through one flag to the scheduler. The client has
 * to be handed over before Awake, which makes the event subscriptions that OnDestroy removes.
 */
#include "ads/admob_controller.h"

#include "ads/ad_manager.h"
#include "platform/system/log.h"

namespace lr {

Handle<AdmobController> AdmobController::Instance;

// A setting added to the class must be listed here too, or clones fall back to its default.
AdmobController::AdmobController(const AdmobController& other)
    : ComponentOf(other),
      androidAdmobAppId(other.androidAdmobAppId),
      androidBannerId(other.androidBannerId),
      bannerPosition(other.bannerPosition),
      androidInterstitialId(other.androidInterstitialId),
      androidRewardedBaseVideoId(other.androidRewardedBaseVideoId) {}

AdmobController::~AdmobController() {
    // The ads go before the client that made them.
    bannerView.reset();
    interstitial.reset();
    retiredInterstitial_.reset();
    // The client owns this object, so the borrowed pointer is dropped before the client is
    // released.
    rewardBasedVideo = nullptr;
    client_.reset();
}

void AdmobController::Awake() {
    if (!Instance) Instance = this;
    // Without a client rewardBasedVideo stays null, and the rewarded-video methods test for that.
    if (!client_) {
        Log("AdmobController: no network client; no AdMob ads will show");
        return;
    }
    client_->Initialize(androidAdmobAppId);
    rewardBasedVideo = &client_->RewardBasedVideo();
    rewardBasedVideo->OnAdClosed.Subscribe(this, &AdmobController::HandleRewardBasedVideoClosed);
    rewardBasedVideo->OnAdRewarded.Subscribe(this,
                                             &AdmobController::HandleRewardBasedVideoRewarded);
}

void AdmobController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdClosed.Unsubscribe(this,
                                                 &AdmobController::HandleRewardBasedVideoClosed);
        rewardBasedVideo->OnAdRewarded.Unsubscribe(
            this, &AdmobController::HandleRewardBasedVideoRewarded);
    }
    if (bannerView) bannerView->Destroy();
    DestroyInterstitial();
}

// --- Banner ----------------------------------------------------------------------------------

void AdmobController::LoadAndShowBanner(float delay) {
    StartRoutine(BannerRoutine(delay));
}

Routine AdmobController::BannerRoutine(float delay) {
    co_await WaitSeconds{delay};
    if (!client_) co_return;
    if (bannerView) bannerView->Destroy();
    bannerView = client_->CreateBanner(androidBannerId, bannerPosition);
    if (bannerView) bannerView->LoadAd(client_->BuildRequest());
}

void AdmobController::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// --- Interstitial ----------------------------------------------------------------------------

void AdmobController::DestroyInterstitial() {
    // Example: when ad A closes, A is retired and B is created; when B closes, A is freed, B is
    // retired and C is created.
    if (!interstitial) return;
    // Unsubscribing comes first, so a discarded ad can no longer trigger a request for another
    // one.
    interstitial->OnAdClosed.Unsubscribe(this, &AdmobController::HandleInterstitialClosed);
    interstitial->Destroy();
    // Kept until the next replacement: it may be in the middle of raising its closed event.
    retiredInterstitial_ = std::move(interstitial);
}

void AdmobController::RequestInterstitial() {
    if (!client_) return;
    DestroyInterstitial();
    interstitial = client_->CreateInterstitial(androidInterstitialId);
    if (!interstitial) return;
    interstitial->OnAdClosed.Subscribe(this, &AdmobController::HandleInterstitialClosed);
    interstitial->LoadAd(client_->BuildRequest());
}

bool AdmobController::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

void AdmobController::ShowInterstitial(float delay) {
    StartRoutine(InterstitialRoutine(delay));
}

Routine AdmobController::InterstitialRoutine(float delay) {
    co_await WaitSeconds{delay};
    // Checked again after the wait, because the ad may have been replaced in the meantime.
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        RequestInterstitial();
}

void AdmobController::HandleInterstitialClosed() {
    // The next interstitial starts loading as soon as one closes.
    RequestInterstitial();
}

// --- Rewarded video --------------------------------------------------------------------------

void AdmobController::RequestRewardedVideo() {
    // The pointer is only taken from client_ in Awake, so testing it also covers the client_ call
    // below.
    if (rewardBasedVideo)
        rewardBasedVideo->LoadAd(client_->BuildRequest(), androidRewardedBaseVideoId);
}

bool AdmobController::IsRewardedVideoReady() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return true;
    RequestRewardedVideo();
    return false;
}

void AdmobController::ShowRewardedVideo(float delay) {
    StartRoutine(RewardedVideoRoutine(delay));
}

Routine AdmobController::RewardedVideoRoutine(float delay) {
    // Real time: the wait must end even while the game's clock stands still.
    co_await WaitRealSeconds{delay};
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        // The outcome is left to the closed event; reporting here as well would give the scheduler
        // two results for one video.
        co_return;
    }
    RequestRewardedVideo();
    // Nothing will play, so no closed event will come: whoever asked must not wait for one.
    if (AdManager* ads = AdManager::Service()) ads->OnRewardedVideoClosed(false);
}

// Only notes the reward. The scheduler hears of it when the video closes, so a close without this
// event counts as not finished.
void AdmobController::HandleRewardBasedVideoRewarded() {
    isCompletedRewardedVideo = true;
}

void AdmobController::HandleRewardBasedVideoClosed() {
    if (AdManager* ads = AdManager::Service()) ads->OnRewardedVideoClosed(isCompletedRewardedVideo);
    // Cleared after the report has read it; otherwise a later video abandoned early would count as
    // finished.
    isCompletedRewardedVideo = false;
    RequestRewardedVideo();
}

}  // namespace lr
