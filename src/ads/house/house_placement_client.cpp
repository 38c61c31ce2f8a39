/*
 * Keeps one load per placement ID and drives them from the network's tick: Watch reports and
 * restarts failed loads and announces a filled one once. Initialize must come first, since it
 * subscribes Watch and starts the known placements; until then IsReady is false and LoadBanner
 * does nothing. Show spends the load, starts the next and reports the end through Finished. The
 * banner has its own load, outside the map, which Watch does not retry.
 */
#include "ads/house/house_placement_client.h"

namespace lr {

HousePlacementClient::HousePlacementClient(Handle<HouseAdNetwork> network,
                                           std::set<std::string> rewardedPlacements,
                                           std::set<std::string> videoPlacements)
    : network_(network),
      rewardedPlacements_(std::move(rewardedPlacements)),
      videoPlacements_(std::move(videoPlacements)) {}

HousePlacementClient::~HousePlacementClient() {
    if (HouseAdNetwork* network = network_.Get(); network && initialised_)
        network->Ticked.Unsubscribe(this, &HousePlacementClient::Watch);
}

void HousePlacementClient::Initialize(const std::string&, bool) {
    HouseAdNetwork* network = network_.Get();
    // A second call would subscribe Watch twice and restart loads in flight. With the network gone
    // the flag stays unset, which also tells the destructor there is nothing to unsubscribe.
    if (!network || initialised_) return;
    initialised_ = true;
    network->Ticked.Subscribe(this, &HousePlacementClient::Watch);
    for (const auto* known : {&rewardedPlacements_, &videoPlacements_})
        for (const std::string& id : *known) placements_[id].load = network->StartLoad();
}

void HousePlacementClient::AddListener(PlacementAdListener& listener) {
    listeners_.push_back(&listener);
}

void HousePlacementClient::Watch() {
    HouseAdNetwork* network = network_.Get();
    if (!network) return;
    double now = network->Now();
    for (auto& [id, placement] : placements_) {
        if (placement.load.HasFailed(now)) {
            for (PlacementAdListener* l : listeners_) l->OnAdError("No fill for placement " + id);
            placement.load = network->StartLoad();
        } else if (placement.load.IsLoaded(now) && !placement.announced) {
            // A load can stay loaded over many ticks; this flag limits OnAdReady to one per load
            // until Show clears it.
            placement.announced = true;
            for (PlacementAdListener* l : listeners_) l->OnAdReady(id);
        }
    }
}

// --- Banner ----------------------------------------------------------------------------------

void HousePlacementClient::LoadBanner(const std::string&) {
    HouseAdNetwork* network = network_.Get();
    if (!network || !initialised_) return;
    // Repeated requests leave a loading or loaded banner alone and replace only a failed one, so a
    // caller can ask on a timer without setting the load back.
    if (bannerLoad_.started && !bannerLoad_.HasFailed(network->Now())) return;
    bannerLoad_ = network->StartLoad();
}

bool HousePlacementClient::IsBannerLoaded() const {
    HouseAdNetwork* network = network_.Get();
    return network && bannerLoad_.IsLoaded(network->Now());
}

void HousePlacementClient::ShowBanner(const std::string&) {
    if (IsBannerLoaded()) network_->ShowBanner();
}

void HousePlacementClient::HideBanner(bool destroy) {
    if (HouseAdNetwork* network = network_.Get()) network->HideBanner();
    // Without destroy the load is kept, and ShowBanner can put the banner back without another
    // LoadBanner.
    if (destroy) bannerLoad_ = {};
}

// --- Placements ------------------------------------------------------------------------------

bool HousePlacementClient::IsReady(const std::string& placementId) {
    HouseAdNetwork* network = network_.Get();
    if (!network || !initialised_) return false;
    // Indexing creates the entry for an unknown ID, so from its first query on Watch retries and
    // announces it like the known ones.
    Placement& placement = placements_[placementId];
    if (!placement.load.started) placement.load = network->StartLoad();
    return placement.load.IsLoaded(network->Now());
}

void HousePlacementClient::Finished(const std::string& placementId, ShowResult result) {
    // Copied: a listener may add another listener while being told.
    std::vector<PlacementAdListener*> listeners = listeners_;
    for (PlacementAdListener* l : listeners) l->OnAdFinished(placementId, result);
}

void HousePlacementClient::Show(const std::string& placementId) {
    HouseAdNetwork* network = network_.Get();
    // IsReady goes first: it is false when the network is gone, so the pointer is followed only
    // when valid.
    if (!IsReady(placementId) || network->IsShowingFullScreen()) {
        for (PlacementAdListener* l : listeners_)
            l->OnAdError("Placement " + placementId + " is not ready");
        Finished(placementId, ShowResult::Failed);
        return;
    }
    // Shown once per load; the next load starts at once.
    Placement& placement = placements_[placementId];
    placement.load = network->StartLoad();
    placement.announced = false;
    for (PlacementAdListener* l : listeners_) l->OnAdStarted(placementId);

    Handle<HousePlacementClient> self(this);
    // An ID in both sets plays the rewarded clip; one in neither falls through to the
    // interstitial.
    if (rewardedPlacements_.count(placementId)) {
        HouseAdNetwork::VideoCallbacks callbacks;
        // The ID is copied into the callback because the caller's string may be gone by the time
        // the ad closes.
        callbacks.closed = [self, placementId](bool completed) {
            if (HousePlacementClient* client = self.Get())
                client->Finished(placementId,
                                 completed ? ShowResult::Finished : ShowResult::Skipped);
        };
        network->ShowRewardedVideo(std::move(callbacks));
    } else {
        network->ShowInterstitial([self, placementId] {
            if (HousePlacementClient* client = self.Get())
                client->Finished(placementId, ShowResult::Finished);
        });
    }
}

}  // namespace lr
