#pragma once
// What the second network's adapter needs from that network's client library. The network is
// addressed by a game ID and named placements and reports through one listener. A phone build
// implements this on the vendor SDK (see README.md in this folder); the desktop build serves
// the game's own house ads through it (house/house_placement_client.h).

#include <string>

namespace lr {

/// How a show of a placement ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// The network's listener. Calls arrive on the frame-loop thread.
class PlacementAdListener {
  public:
    virtual ~PlacementAdListener() = default;
    virtual void OnAdReady(const std::string& placementId) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStarted(const std::string& placementId) = 0;
    virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
};

/// The second ad network. Interstitial and rewarded placements load by themselves once the
/// network is initialised; only the banner is loaded on request.
class PlacementClient {
  public:
    virtual ~PlacementClient() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// Registers `listener` (borrowed: it must outlive the client or be the client's owner).
    virtual void AddListener(PlacementAdListener& listener) = 0;

    virtual void LoadBanner(const std::string& placementId) = 0;
    virtual bool IsBannerLoaded() const = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual void HideBanner(bool destroy) = 0;

    virtual bool IsReady(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace lr
