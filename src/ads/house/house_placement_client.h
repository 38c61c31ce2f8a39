#pragma once
// The desktop's second-network client: placements served by the house ad network.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/house/house_ad_network.h"
#include "ads/placement_client.h"
#include "platform/core/handle.h"

namespace lr {

/// The placement network on the house network. Like the network it stands for, it knows the
/// game's placements beforehand: `rewardedPlacements` play the rewarded clip, `videoPlacements`
/// the interstitial card. Once initialised every placement loads by itself, and again after
/// each show; a load that does not fill is reported to the listeners as an error and tried
/// again. A placement it does not know starts loading the first time it is asked about.
class HousePlacementClient final : public PlacementClient, public Trackable {
  public:
    HousePlacementClient(Handle<HouseAdNetwork> network, std::set<std::string> rewardedPlacements,
                         std::set<std::string> videoPlacements);
    ~HousePlacementClient() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(PlacementAdListener& listener) override;

    void LoadBanner(const std::string& placementId) override;
    bool IsBannerLoaded() const override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner(bool destroy) override;

    bool IsReady(const std::string& placementId) override;
    /// Shows the placement; an unready placement, or one asked for while another ad is on the
    /// screen, finishes at once as failed.
    void Show(const std::string& placementId) override;

  private:
    struct Placement {
        HouseAdLoad load;
        bool announced = false;
    };
    void Watch();
    void Finished(const std::string& placementId, ShowResult result);

    Handle<HouseAdNetwork> network_;
    std::set<std::string> rewardedPlacements_;
    std::set<std::string> videoPlacements_;
    std::vector<PlacementAdListener*> listeners_;
    std::map<std::string, Placement> placements_;
    HouseAdLoad bannerLoad_;
    bool initialised_ = false;
};

}  // namespace lr
