/*
 * Simulates an ad network with the game's own cards, drawn on a banner strip and two full-screen
 * panels. A load is only a record of whether it fills and when it is ready, and clients compare it
 * with Now. Showing an ad takes the next card in turn, whose pictures were painted in the
 * background, and starts painting the one after it. Update advances the running full-screen ad in
 * real time, and the button handlers end it and run the caller's callbacks. The showing state
 * admits one full-screen ad at a time, while the banner is tracked separately.
 */
#include "ads/house/house_ad_network.h"

#include <algorithm>
#include <cmath>

#include "ads/banner_space.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/services_manager.h"
#include "services/sound_manager.h"

namespace lr {

Handle<HouseAdNetwork> HouseAdNetwork::Instance;

namespace {

// Ignores missing objects and those already in the wanted state, so the animation steps can call
// it every frame.
void Show(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

void SetText(const Handle<UiText>& label, const std::string& text) {
    if (UiText* t = label.Get(); t && t->text != text) t->text = text;
}

SoundManager* GameSound() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->SoundManager() : nullptr;
}

// The clip's lane lines scroll down at this many canvas units per second; their dashes repeat
// every kStripeSpacing units, so moving a line by less than that loops seamlessly.
constexpr float kStripeSpeed = 900;
// One repeat passes in 180 / 900 = 0.2 seconds. The value must match the dash spacing of the
// scene's lane lines, or they visibly jump at each wrap.
constexpr float kStripeSpacing = 180;

}  // namespace

// Each new setting or view handle has to be added here, or clones lose it. The fill sequence is
// not copied, so a clone's draws start again from the seed.
HouseAdNetwork::HouseAdNetwork(const HouseAdNetwork& other)
    : ComponentOf(other),
      fillRate(other.fillRate),
      loadSeconds(other.loadSeconds),
      cards(other.cards),
      canvas(other.canvas),
      bannerStrip(other.bannerStrip),
      bannerPicture(other.bannerPicture),
      bannerTitle(other.bannerTitle),
      bannerLine(other.bannerLine),
      interstitialPanel(other.interstitialPanel),
      cardPicture(other.cardPicture),
      cardTitle(other.cardTitle),
      cardLine(other.cardLine),
      interstitialCloseBtn(other.interstitialCloseBtn),
      closeWait(other.closeWait),
      closeCountdownTxt(other.closeCountdownTxt),
      rewardedPanel(other.rewardedPanel),
      clipPicture(other.clipPicture),
      clipStripes(other.clipStripes),
      clipCar(other.clipCar),
      progressRing(other.progressRing),
      progressTxt(other.progressTxt),
      skipBtn(other.skipBtn),
      rewardedCloseBtn(other.rewardedCloseBtn),
      rewardEarned(other.rewardEarned) {}

void HouseAdNetwork::Awake() {
    if (!Instance) Instance = this;
}

void HouseAdNetwork::OnDestroy() {
    // Only the published network clears the banner space; destroying a spare one must not wipe the
    // value the live one has set.
    if (Instance.Get() == this) {
        Instance.Reset();
        BannerSpace::SetBottomPixels(0);
    }
}

void HouseAdNetwork::Start() {
    Show(bannerStrip, false);
    Show(interstitialPanel, false);
    Show(rewardedPanel, false);
    // The first card's pictures are ready by the time its load is.
    PaintNextCard();
}

double HouseAdNetwork::Now() const {
    return Time().realTime;
}

HouseAdLoad HouseAdNetwork::StartLoad() {
    HouseAdLoad load;
    load.started = true;
    // Rates outside the range are clamped. At 1 every load fills and at 0 none does, both without
    // a draw; at 0.25 a load fills when its draw is below 0.25.
    float rate = std::clamp(fillRate, 0.0f, 1.0f);
    // A private sequence: ad fills never change the game's own random draws.
    load.fills = rate >= 1.0f || (rate > 0.0f && std::uniform_real_distribution<float>(
                                                     0.0f, 1.0f)(fillDraws_) < rate);
    load.readyAt = Now() + std::max(0.0f, loadSeconds);
    return load;
}

void HouseAdNetwork::PaintNextCard() {
    if (nextPictures_.Started() || cards.empty()) return;
    // The function is copied out of the card and only the copy is moved, because the card needs
    // its own again on its next turn.
    if (auto paint = cards[nextCard_ % cards.size()].paint) nextPictures_.Start(std::move(paint));
}

HouseAdNetwork::ShownCard HouseAdNetwork::NextCard() {
    if (cards.empty()) return {};
    ShownCard shown;
    // The counter only grows and the remainder wraps it: with 3 cards, a count of 4 picks index 1.
    // The pointer refers into `cards`, so that list must not change while the caller uses it.
    shown.card = &cards[nextCard_ % cards.size()];
    // Does nothing if the painting is already under way; otherwise it starts now, so that Take has
    // something to wait for.
    PaintNextCard();
    // Waits only when an ad comes up before its pictures are done (a load shorter than the
    // painting).
    if (std::optional<HouseAdPictures> pictures = nextPictures_.Take()) {
        // Once on the GPU the pictures' pixels can go: the card paints them again if a new
        // context needs them.
        auto texture = [paint = shown.card->paint](Image image, Image HouseAdPictures::*which) {
            // A picture that was not painted gives an empty reference rather than a texture
            // without pixels.
            if (!image.IsValid()) return TextureRef{};
            auto t = std::make_shared<Texture>(std::move(image),
                                               [paint, which] { return paint().*which; });
            t->wrap = TextureWrap::Clamp;
            return t;
        };
        shown.picture = texture(std::move(pictures->picture), &HouseAdPictures::picture);
        shown.topView = texture(std::move(pictures->topView), &HouseAdPictures::topView);
    }
    // Advanced only after this card's pictures are taken, so the call below paints the following
    // card.
    ++nextCard_;
    PaintNextCard();
    return shown;
}

// --- Banner ----------------------------------------------------------------------------------

void HouseAdNetwork::ShowBanner() {
    // A repeated call neither uses up a card nor counts as another banner.
    if (bannerShown_) return;
    bannerShown_ = true;
    ++counts_.bannersShown;
    if (ShownCard shown = NextCard(); shown.card) {
        if (UiImage* picture = bannerPicture.Get()) picture->sprite = std::move(shown.picture);
        SetText(bannerTitle, shown.card->title);
        SetText(bannerLine, shown.card->line);
    }
    Show(bannerStrip, true);
    UpdateBannerSpace();
}

void HouseAdNetwork::HideBanner() {
    bannerShown_ = false;
    Show(bannerStrip, false);
    UpdateBannerSpace();
}

void HouseAdNetwork::UpdateBannerSpace() {
    const Vec2 screen = GetEngine().ScreenSize();
    // Remembered so that Update measures again only when the screen size changes.
    bannerSpaceScreen_ = screen;
    // The space runs from the strip's top edge to the bottom of the screen: on a screen 1920
    // pixels high with that edge at 1770, it is 150. It stays 0 when the strip or its rectangle is
    // missing.
    float pixels = 0;
    if (bannerShown_)
        if (SceneObject* strip = bannerStrip.Get())
            if (UiRect* rect = strip->GetComponent<UiRect>())
                pixels = screen.y - rect->ScreenRect().min.y;
    BannerSpace::SetBottomPixels(pixels);
}

// --- Full-screen ads -------------------------------------------------------------------------

void HouseAdNetwork::BeginFullScreen(Showing what) {
    showing_ = what;
    shownFor_ = 0;
    completed_ = false;
    if (Canvas* c = canvas.Get()) c->blocksInputBelow = true;
    // The ad has the player's ears: the music waits and the effects fall silent.
    if (SoundManager* sound = GameSound()) {
        // Read before pausing, since afterwards the music would no longer count as playing.
        // EndFullScreen resumes only music that this ad stopped.
        pausedMusic_ = sound->MusicState() == PlayingState::Playing;
        sound->PauseMusic();
        sound->SetMute(true);
    }
}

void HouseAdNetwork::EndFullScreen() {
    showing_ = Showing::None;
    Show(interstitialPanel, false);
    Show(rewardedPanel, false);
    if (Canvas* c = canvas.Get()) c->blocksInputBelow = false;
    if (SoundManager* sound = GameSound()) {
        sound->SetMute(sound->IsMuted());
        if (pausedMusic_) sound->ResumeMusic();
    }
    pausedMusic_ = false;
}

bool HouseAdNetwork::ShowInterstitial(std::function<void()> closed) {
    // Refused before anything is stored, so the callback of the ad already on the screen is not
    // overwritten.
    if (IsShowingFullScreen()) return false;
    ++counts_.interstitialsShown;
    interstitialClosed_ = std::move(closed);
    BeginFullScreen(Showing::Interstitial);
    if (ShownCard shown = NextCard(); shown.card) {
        if (UiImage* picture = cardPicture.Get()) picture->sprite = std::move(shown.picture);
        SetText(cardTitle, shown.card->title);
        SetText(cardLine, shown.card->line);
    }
    Show(interstitialPanel, true);
    // Sets the countdown and hides the close button at once, instead of leaving the last ad's
    // state up until the next Update.
    AnimateInterstitial();
    return true;
}

bool HouseAdNetwork::ShowRewardedVideo(VideoCallbacks callbacks) {
    if (IsShowingFullScreen()) return false;
    ++counts_.rewardedStarted;
    video_ = std::move(callbacks);
    BeginFullScreen(Showing::Rewarded);
    if (ShownCard shown = NextCard(); shown.card)
        if (UiImage* picture = clipPicture.Get()) picture->sprite = std::move(shown.topView);
    Show(rewardedPanel, true);
    Show(skipBtn, true);
    Show(rewardedCloseBtn, false);
    Show(rewardEarned, false);
    // With the time back at 0 this empties the ring and shows the full 5 seconds.
    AnimateVideo();
    return true;
}

void HouseAdNetwork::AdCloseBtn() {
    if (showing_ == Showing::Interstitial) {
        // The press is checked against the time too, not only by hiding the button.
        if (shownFor_ < kCloseDelaySeconds) return;
        // The callback is taken out and the ad ended before it runs, so the callback may start
        // another full-screen ad without being refused or having its own callback cleared.
        auto closed = std::move(interstitialClosed_);
        interstitialClosed_ = nullptr;
        EndFullScreen();
        if (closed) closed();
    } else if (showing_ == Showing::Rewarded && completed_) {
        auto callbacks = std::move(video_);
        video_ = {};
        EndFullScreen();
        if (callbacks.closed) callbacks.closed(true);
    }
}

void HouseAdNetwork::AdSkipBtn() {
    // Once the clip has completed only AdCloseBtn ends it, so a granted reward is never followed
    // by a report of an unfinished video.
    if (showing_ != Showing::Rewarded || completed_) return;
    ++counts_.rewardedAbandoned;
    auto callbacks = std::move(video_);
    video_ = {};
    EndFullScreen();
    if (callbacks.closed) callbacks.closed(false);
}

// --- Per frame -------------------------------------------------------------------------------

void HouseAdNetwork::Update() {
    const float dt = Time().realDeltaTime;
    if (showing_ == Showing::Interstitial) {
        shownFor_ += dt;
        AnimateInterstitial();
    } else if (showing_ == Showing::Rewarded) {
        shownFor_ += dt;
        AnimateVideo();
    }
    // The strip keeps its place on a screen of one size; showing and hiding it measure anew.
    // Laying it out every frame only to find the same height was most of this update.
    if (GetEngine().ScreenSize() != bannerSpaceScreen_) UpdateBannerSpace();
    Ticked.Raise();
}

void HouseAdNetwork::AnimateInterstitial() {
    bool closable = shownFor_ >= kCloseDelaySeconds;
    Show(interstitialCloseBtn, closable);
    Show(closeWait, !closable);
    // Rounded up to whole seconds: after 0.3 seconds 1.7 are left and the label reads 2; after 1.2
    // seconds it reads 1. The minimum of 1 keeps a zero from appearing.
    int left = static_cast<int>(std::ceil(kCloseDelaySeconds - shownFor_));
    SetText(closeCountdownTxt, std::to_string(std::max(left, 1)));
}

void HouseAdNetwork::AnimateVideo() {
    // Capped so that the ring stops at full while the clip's animation runs on. After 3.5 seconds
    // the ring is at 0.7 and the label reads 2.
    float t = std::min(shownFor_, kVideoSeconds);
    if (UiImage* ring = progressRing.Get()) ring->fillAmount = t / kVideoSeconds;
    // Once the clip has played the ring stays full and empty of figures.
    if (!completed_) {
        int left = static_cast<int>(std::ceil(kVideoSeconds - t));
        SetText(progressTxt, std::to_string(left));
    }

    // The clip: dashes run down the lane and the car weaves between the lanes.
    float run = std::fmod(shownFor_ * kStripeSpeed, kStripeSpacing);
    // Example: after 0.25 seconds the dashes have run 225 units, which wraps to 45, so each line
    // sits at -45.
    for (const Handle<SceneObject>& line : clipStripes)
        if (SceneObject* stripe = line.Get())
            if (UiRect* rect = stripe->GetComponent<UiRect>()) rect->anchoredPosition.y = -run;
    if (SceneObject* car = clipCar.Get())
        if (UiRect* rect = car->GetComponent<UiRect>()) {
            // The car swings 70 units to either side. The tilt follows the cosine, so it is
            // strongest in the middle, where the car moves sideways fastest, and zero at the outer
            // points.
            rect->anchoredPosition.x = 70.0f * std::sin(shownFor_ * 1.7f);
            car->SetLocalEulerAngles({0, 0, -12.0f * std::cos(shownFor_ * 1.7f)});
        }

    if (!completed_ && shownFor_ >= kVideoSeconds) {
        // Set before the callback so that the reward is counted and granted once per clip. The
        // clip stays on the screen until AdCloseBtn reports it closed.
        completed_ = true;
        ++counts_.rewardedFinished;
        Show(skipBtn, false);
        Show(rewardedCloseBtn, true);
        Show(rewardEarned, true);
        SetText(progressTxt, "");
        if (video_.rewarded) video_.rewarded();
    }
}

}  // namespace lr
