#pragma once
// The desktop's ad network: the game's own house ads, loaded after a set time with a set fill
// rate and drawn by the engine's UI over everything else.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/background_task.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

class Canvas;
class SceneObject;
class UiImage;
class UiText;

/// One load of a house ad: it is ready `loadSeconds` after it started, if it fills.
struct HouseAdLoad {
    bool started = false;
    bool fills = false;
    double readyAt = 0;
    bool IsLoaded(double now) const { return started && fills && now >= readyAt; }
    bool HasFailed(double now) const { return started && !fills && now >= readyAt; }
};

/// A card's pictures, painted when the card comes up.
struct HouseAdPictures {
    Image picture;  ///< the banner's and the interstitial's picture
    Image topView;  ///< the card's car seen from above, for the rewarded clip
};

/// What a house ad advertises: one of the game's cars or roads. Its pictures are painted only
/// when it is next in turn (a picture is large, and most cards never show in a session).
struct HouseAdCard {
    /// Paints the pictures; it runs away from the frame thread, so it must only read what it
    /// captured by value.
    std::function<HouseAdPictures()> paint;
    std::string title;
    std::string line;
};

/// Counts of what the house network has shown since the application started.
struct HouseAdCounts {
    int bannersShown = 0;
    int interstitialsShown = 0;
    int rewardedStarted = 0;
    int rewardedFinished = 0;
    int rewardedAbandoned = 0;
};

/// Behaviour on an object under the surviving service holder, published as `Instance`. Both
/// desktop network clients load and show through it. It shows at most one full-screen ad at a
/// time: an interstitial card (closable after kCloseDelaySeconds with AdCloseBtn) or a rewarded
/// clip of kVideoSeconds with a progress ring (AdSkipBtn abandons it; at its end the reward is
/// granted and AdCloseBtn closes it). While a full-screen ad is up its canvas takes every press,
/// the game's music is paused and its sound effects are silenced. The banner strip sits at the
/// bottom edge; BannerSpace tells the screens how much room it takes.
///
/// All times are real seconds: ads load and play while the game's clock stands still.
class HouseAdNetwork final : public BehaviourOf<HouseAdNetwork> {
  public:
    /// The network in charge, or none.
    static Handle<HouseAdNetwork> Instance;
    static constexpr float kCloseDelaySeconds = 2.0f;
    static constexpr float kVideoSeconds = 5.0f;

    // Settings.
    /// Share of loads that fill, in [0, 1].
    float fillRate = 1.0f;
    /// Seconds a load takes.
    float loadSeconds = 1.0f;
    /// What the ads advertise, shown in turn.
    std::vector<HouseAdCard> cards;

    // The view (scene data).
    Handle<Canvas> canvas;
    Handle<SceneObject> bannerStrip;
    Handle<UiImage> bannerPicture;
    Handle<UiText> bannerTitle;
    Handle<UiText> bannerLine;
    Handle<SceneObject> interstitialPanel;
    Handle<UiImage> cardPicture;
    Handle<UiText> cardTitle;
    Handle<UiText> cardLine;
    Handle<SceneObject> interstitialCloseBtn;
    Handle<SceneObject> closeWait;  ///< shown instead of the close button for its first seconds
    Handle<UiText> closeCountdownTxt;
    Handle<SceneObject> rewardedPanel;
    Handle<UiImage> clipPicture;
    std::vector<Handle<SceneObject>> clipStripes;  ///< lane lines, dashed every 180 units
    Handle<SceneObject> clipCar;
    Handle<UiImage> progressRing;
    Handle<UiText> progressTxt;
    Handle<SceneObject> skipBtn;
    Handle<SceneObject> rewardedCloseBtn;
    Handle<SceneObject> rewardEarned;

    /// What a rewarded clip reports: `rewarded` when it has played to its end, `closed`
    /// (true when it had played to its end) when it leaves the screen.
    struct VideoCallbacks {
        std::function<void()> rewarded;
        std::function<void(bool completed)> closed;
    };

    HouseAdNetwork() = default;
    /// Clones keep the settings and the view, not what is showing.
    HouseAdNetwork(const HouseAdNetwork& other);

    /// Real seconds since the engine started.
    double Now() const;
    /// Starts a load: its fill is decided now, it is ready loadSeconds later.
    HouseAdLoad StartLoad();
    /// Raised every frame (real seconds of the frame), for clients that watch their loads.
    Event<> Ticked;

    /// Shows the banner strip with the next card.
    void ShowBanner();
    void HideBanner();
    bool IsBannerShown() const { return bannerShown_; }

    /// True while an interstitial or a rewarded clip is on the screen.
    bool IsShowingFullScreen() const { return showing_ != Showing::None; }
    /// Shows an interstitial card; `closed` runs when the player closes it. False (nothing
    /// shown, nothing called) while another full-screen ad is up.
    bool ShowInterstitial(std::function<void()> closed);
    /// Plays a rewarded clip. False (nothing shown, nothing called) while another full-screen
    /// ad is up.
    bool ShowRewardedVideo(VideoCallbacks callbacks);

    const HouseAdCounts& Counts() const { return counts_; }

    // Button handlers.
    void AdCloseBtn();
    void AdSkipBtn();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

  private:
    enum class Showing { None, Interstitial, Rewarded };
    /// The card whose turn it is, with its pictures.
    struct ShownCard {
        const HouseAdCard* card = nullptr;
        TextureRef picture, topView;
    };
    ShownCard NextCard();
    /// Starts painting the card after the last one shown, unless that is under way.
    void PaintNextCard();
    void BeginFullScreen(Showing what);
    void EndFullScreen();
    void AnimateInterstitial();
    void AnimateVideo();
    /// Publishes the strip's height in pixels (0 while hidden) for the screen size now.
    void UpdateBannerSpace();

    Showing showing_ = Showing::None;
    float shownFor_ = 0;
    bool completed_ = false;
    std::function<void()> interstitialClosed_;
    VideoCallbacks video_;
    bool bannerShown_ = false;
    /// The screen size the published banner space was measured at; none yet = negative.
    Vec2 bannerSpaceScreen_{-1, -1};
    bool pausedMusic_ = false;
    size_t nextCard_ = 0;
    BackgroundTask<HouseAdPictures> nextPictures_;
    std::minstd_rand fillDraws_{20260101};
    HouseAdCounts counts_;
};

}  // namespace lr
