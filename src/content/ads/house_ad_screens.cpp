#include "content/ads/house_ad_screens.h"

#include <string>

#include "ads/house/house_ad_network.h"
#include "content/ads/ad_card_painter.h"
#include "content/models/car_catalogue.h"
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/landscape_layout.h"
#include "screens/screen_fitter.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr float kBannerHeight = 112;
// How much the rewarded video's top bar grows in a wide window.
constexpr float kWideScale = 1.5f;
// How much the banner grows in a wide window, where the portrait canvas is shown at the
// window's height: its line of small print would be 12 pixels high at 1280x720.
constexpr float kWideBannerScale = 1.3f;
// How much the clip's road grows in a wide window, where it runs across the screen.
constexpr float kWideRoadScale = 1.6f;
constexpr Color kAdNavy = Color::Hex(0x141c2b);
constexpr Color kRoadGrey = Color::Hex(0x4a4f57);

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::function<HouseAdPictures()> Pictures(Environment road, CarPaint paint) {
    return [road, paint] {
        return HouseAdPictures{PaintRoadCard(640, 400, road, paint),
                               PaintCarFromAbove(120, 220, paint)};
    };
}

// Cards of the catalogue's cars and of the roads, taking turns.
std::vector<HouseAdCard> BuildCards() {
    std::vector<HouseAdCard> cards;
    auto cars = PlayerCatalogue();
    const Environment roads[] = {Environment::Meadow, Environment::Desert, Environment::Snow,
                                 Environment::Autumn};
    const char* roadLines[] = {"Green fields, long straights. Keep your nerve in the traffic.",
                               "Sand, sun and heat haze. How long can you survive?",
                               "White fields and cold air. The highway never ends.",
                               "Golden trees along the rails. Drive into the fall."};
    size_t carIndex = 1;  // the free starter car needs no advert
    for (size_t i = 0; i < 4; ++i) {
        const CatalogueCar& car = cars[carIndex % cars.size()];
        ++carIndex;
        HouseAdCard carCard;
        carCard.paint = Pictures(roads[(i + 1) % 4], car.paint);
        carCard.title = "THE " + Upper(car.name);
        carCard.line = "Unlock it for " + std::to_string(car.price) +
                       " coins in the garage and make the highway yours.";
        cards.push_back(std::move(carCard));

        const CatalogueCar& driver = cars[(carIndex + 2) % cars.size()];
        HouseAdCard roadCard;
        roadCard.paint = Pictures(roads[i], driver.paint);
        roadCard.title = Upper(EnvironmentName(roads[i])) + " HIGHWAY";
        roadCard.line = roadLines[i];
        cards.push_back(std::move(roadCard));
    }
    return cards;
}

class Builder {
  public:
    Builder(Scene& scene, SceneObject& root, HouseAdNetwork& network)
        : scene_(scene), root_(root), network_(network), kit_(scene) {}

    void Banner();
    void Interstitial();
    void Rewarded();

  private:
    std::function<void()> Handler(void (HouseAdNetwork::*handler)()) {
        Handle<HouseAdNetwork> network(&network_);
        return [network, handler] {
            if (HouseAdNetwork* n = network.Get()) (n->*handler)();
        };
    }
    /// The small yellow "AD" tag every ad carries.
    SceneObject& AdTag(SceneObject& parent, Vec2 anchor, Vec2 pos, const char* text, float width) {
        UiImage& tag = kit_.Box(parent, "AdTag", anchor, pos, {width, 40}, kYellow, 12);
        kit_.Label(tag.Object(), "Label", kCentre, {0, 0}, {width - 12, 34}, text,
                   {.size = 24, .color = kInk, .outline = 0});
        return tag.Object();
    }

    Scene& scene_;
    SceneObject& root_;
    HouseAdNetwork& network_;
    ScreenWidgets kit_;
};

void Builder::Banner() {
    SceneObject& strip = scene_.CreateObject("AdBanner", &root_);
    UiRect& rect = strip.AddComponent<UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {0, kBannerHeight};
    // A press on the banner is the banner's, never a steering touch.
    rect.blocksInput = true;
    strip.AddComponent<UiImage>(kAdNavy);
    network_.bannerStrip = &strip;
    kit_.Box(strip, "Edge", kTop, {0, -2}, {4000, 4}, kYellow, 0);

    SceneObject& content = kit_.Node(strip, "Content", kCentre, {0, -2}, {720, kBannerHeight});
    UiImage& picture =
        kit_.Box(content, "Picture", kLeft, {20 + 76, 0}, {152, 92}, Color::White(), 12);
    network_.bannerPicture = &picture;
    network_.bannerTitle =
        &kit_.Label(content, "Title", kLeft, {190 + 190, 18}, {380, 44}, "LANERUSH",
                    {.size = 34, .color = kYellow, .outline = 2, .align = TextAlign::Left});
    network_.bannerLine = &kit_.Label(content, "Line", kLeft, {190 + 175, -22}, {350, 34}, "",
                                      {.size = 22, .outline = 0, .align = TextAlign::Left});
    UiImage& go = kit_.Box(content, "Go", kRight, {-20 - 50, 0}, {100, 64}, kGreen, 32);
    kit_.IconImage(go.Object(), Icon::Play, kCentre, {0, 0}, 34);
    AdTag(picture.Object(), kTopLeft, {28, -24}, "AD", 48);
    LandscapeLayout& wide = strip.AddComponent<LandscapeLayout>();
    wide.AddSized(rect, {0, 0}, {0, kBannerHeight * kWideBannerScale});
    wide.Add(*content.GetComponent<UiRect>(), {0, -2 * kWideBannerScale}, kWideBannerScale);
    strip.SetActive(false);
}

void Builder::Interstitial() {
    SceneObject& panel = kit_.Stretch(root_, "AdInterstitial");
    panel.GetComponent<UiRect>()->blocksInput = true;
    kit_.Stretch(panel, "Dim").AddComponent<UiImage>(Color::Black().WithAlpha(0.82f));
    network_.interstitialPanel = &panel;

    UiImage& card = kit_.Box(panel, "Card", kCentre, {0, 10}, {640, 880}, kAdNavy, 40);
    SceneObject& c = card.Object();
    UiImage& glow = kit_.Box(c, "Glow", kTop, {0, -8}, {600, 8}, kYellow.WithAlpha(0.8f), 4);
    UiImage& picture = kit_.Box(c, "Picture", kTop, {0, -40 - 190}, {592, 370}, Color::White(), 26);
    network_.cardPicture = &picture;
    SceneObject& tag = AdTag(c, kTopLeft, {24 + 30, -24 - 20}, "AD", 60);

    network_.cardTitle = &kit_.Label(c, "Title", kTop, {0, -470}, {580, 96}, "",
                                     {.size = 72, .color = kYellow, .outline = 5});
    UiText& line =
        kit_.Label(c, "Line", kTop, {0, -590}, {560, 130}, "", {.size = 34, .outline = 0});
    line.wrap = true;
    line.bestFit = false;
    network_.cardLine = &line;

    UiImage& cta = kit_.Box(c, "CallToAction", kBottom, {0, 70 + 50}, {440, 110}, kGreen, 55);
    kit_.Label(cta.Object(), "Label", kCentre, {0, 2}, {400, 80}, "DRIVE IT NOW",
               {.size = 48, .outline = 3});
    UiText& brand = kit_.Label(c, "Brand", kBottom, {0, 36}, {560, 40}, "Lanerush house ad",
                               {.size = 24, .color = Color::White().WithAlpha(0.6f), .outline = 0});

    // A wide window shows the portrait canvas at its height: there the card turns wide, the
    // picture larger on its left and the words and the call to action in a column on its right.
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    auto rectOf = [](SceneObject& o) -> UiRect& { return *o.GetComponent<UiRect>(); };
    constexpr Vec2 kWideCard{1500, 760};
    constexpr float kWidePicture = 1.25f;
    // The picture's middle and the words' column, from the card's middle.
    constexpr float kPictureX = -kWideCard.x / 2 + 40 + 592 * kWidePicture / 2;
    constexpr float kColumnX = kPictureX + 592 * kWidePicture / 2 + 40 + 320;
    wide.AddSized(rectOf(c), {0, 10}, kWideCard);
    wide.AddSized(rectOf(glow.Object()), {0, -8}, {kWideCard.x - 80, 8});
    wide.Add(rectOf(picture.Object()), {kPictureX, -kWideCard.y / 2}, kWidePicture);
    // The tag hangs from the card's top left corner, over the picture's.
    wide.Add(rectOf(tag), {40 + 44, -kWideCard.y / 2 + 370 * kWidePicture / 2 - 30});
    wide.Add(rectOf(network_.cardTitle->Object()), {kColumnX, -200});
    wide.Add(rectOf(line.Object()), {kColumnX, -340});
    wide.Add(rectOf(cta.Object()), {kColumnX, 150});
    wide.Add(rectOf(brand.Object()), {kColumnX, 50});

    // Top right of the card: the seconds until it may be closed, then the close button.
    UiImage& wait = kit_.Box(c, "CloseWait", kTopRight, {-44, -44}, {64, 64},
                             Color::Black().WithAlpha(0.55f), 32);
    network_.closeWait = &wait.Object();
    network_.closeCountdownTxt = &kit_.Label(wait.Object(), "Seconds", kCentre, {0, 0}, {56, 50},
                                             "2", {.size = 34, .outline = 0});
    ButtonParts close = kit_.RoundIconButton(c, "AdCloseBtn", kTopRight, {-44, -44}, 76, kRed,
                                             Icon::Close, Handler(&HouseAdNetwork::AdCloseBtn));
    network_.interstitialCloseBtn = &close.root;
    panel.SetActive(false);
}

void Builder::Rewarded() {
    SceneObject& panel = kit_.Stretch(root_, "AdRewarded");
    panel.GetComponent<UiRect>()->blocksInput = true;
    network_.rewardedPanel = &panel;

    // The clip: a highway seen from above, its dashes running down, the car weaving. The car
    // drives on the road, so in a wide window both turn and the highway runs across the screen,
    // the car heading right, instead of standing as a strip in the middle.
    kit_.Stretch(panel, "Ground").AddComponent<UiImage>(Color::Hex(0x5d9e4a));
    SceneObject& road = kit_.Node(panel, "Road", kCentre, {0, 0}, {420, 4000});
    road.AddComponent<UiImage>(kRoadGrey);
    kit_.Box(road, "LeftRail", kLeft, {-8, 0}, {16, 4000}, Color::Hex(0xc9ced4), 0);
    kit_.Box(road, "RightRail", kRight, {8, 0}, {16, 4000}, Color::Hex(0xc9ced4), 0);
    for (int lane = 0; lane < 2; ++lane) {
        float x = lane == 0 ? -70.0f : 70.0f;
        SceneObject& laneLine = kit_.Node(road, "LaneLine", kCentre, {x, 0}, {10, 4000});
        for (int i = -11; i <= 11; ++i)
            kit_.Box(laneLine, "Dash", kCentre, {0, 180.0f * static_cast<float>(i)}, {10, 84},
                     Color::Hex(0xf3f3ef), 3);
        network_.clipStripes.emplace_back(&laneLine);
    }
    SceneObject& car = kit_.Node(road, "Car", kCentre, {0, -260}, {120, 220});
    network_.clipPicture = &car.AddComponent<UiImage>();
    network_.clipCar = &car;

    // A wide window shows the portrait canvas at its height: the top bar, the reward line and
    // the buttons grow there, so the small print stays readable.
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    auto rectOf = [](SceneObject& o) -> UiRect& { return *o.GetComponent<UiRect>(); };
    wide.AddTurned(rectOf(road), {0, -10}, kWideRoadScale, -90);
    UiImage& shade = kit_.Box(panel, "TopShade", kTop, {0, -90}, {4000, 180},
                              Color::Black().WithAlpha(0.45f), 0);
    wide.Add(rectOf(shade.Object()), {0, -120}, kWideScale * 0.9f);
    SceneObject& tag = AdTag(panel, kTopLeft, {34 + 90, -60}, "AD  REWARDED", 180);
    wide.Add(rectOf(tag), {34 + 90 * kWideScale, -70}, kWideScale);
    UiText& watch = kit_.Label(panel, "Watch", kTopLeft, {34 + 200, -112}, {400, 44},
                               "Watch to the end to earn",
                               {.size = 28, .outline = 2, .align = TextAlign::Left});
    wide.Add(rectOf(watch.Object()), {34 + 200 * kWideScale, -150}, kWideScale);

    SceneObject& ring = kit_.Node(panel, "Progress", kTopRight, {-90, -90}, {120, 120});
    wide.Add(rectOf(ring), {-120, -115}, kWideScale);
    ring.AddComponent<UiImage>(Color::Black().WithAlpha(0.5f)).cornerRadius = 60;
    UiImage& track = kit_.Node(ring, "Track", kCentre, {0, 0}, {120, 120})
                         .AddComponent<UiImage>(Color::White().WithAlpha(0.22f));
    track.sprite = kit_.RingTexture();
    track.roundInner = ScreenWidgets::kRingHole;
    UiImage& fill =
        kit_.Node(ring, "Fill", kCentre, {0, 0}, {120, 120}).AddComponent<UiImage>(kYellow);
    fill.sprite = kit_.RingTexture();
    fill.roundInner = ScreenWidgets::kRingHole;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = FillOrigin::Top;
    fill.fillClockwise = true;
    fill.fillAmount = 0;
    network_.progressRing = &fill;
    network_.progressTxt =
        &kit_.Label(ring, "Seconds", kCentre, {0, 0}, {90, 60}, "5", {.size = 44, .outline = 3});

    // Wide enough to leave the words a margin on both sides.
    SceneObject& earned = kit_.Node(panel, "RewardEarned", kCentre, {0, 140}, {660, 300});
    earned.AddComponent<UiImage>(Color::Black().WithAlpha(0.55f)).cornerRadius = 40;
    kit_.IconImage(earned, Icon::Coin, kCentre, {0, 50}, 130);
    kit_.Label(earned, "Label", kCentre, {0, -85}, {560, 80}, "REWARD EARNED",
               {.size = 60, .color = kYellow, .outline = 4});
    network_.rewardEarned = &earned;
    // Beside the car, which drives on the left of a wide screen.
    wide.Add(rectOf(earned), {420, -10}, 1.3f);

    ButtonParts skip = kit_.Button(panel, "AdSkipBtn", kBottom, {0, 110}, {300, 100}, kGrey, 50,
                                   Handler(&HouseAdNetwork::AdSkipBtn));
    kit_.Label(skip.content, "Label", kCentre, {-26, 0}, {170, 70}, "SKIP",
               {.size = 44, .outline = 3});
    kit_.IconImage(skip.content, Icon::Skip, kCentre, {82, 0}, 42);
    network_.skipBtn = &skip.root;
    wide.Add(rectOf(skip.root), {0, 130}, 1.3f);

    ButtonParts close = kit_.Button(panel, "AdCloseBtn", kBottom, {0, 110}, {340, 110}, kGreen, 55,
                                    Handler(&HouseAdNetwork::AdCloseBtn));
    kit_.Label(close.content, "Label", kCentre, {-24, 0}, {210, 76}, "CLOSE",
               {.size = 50, .outline = 3});
    kit_.IconImage(close.content, Icon::Close, kCentre, {100, 0}, 44);
    network_.rewardedCloseBtn = &close.root;
    wide.Add(rectOf(close.root), {0, 130}, 1.3f);
    panel.SetActive(false);
}

}  // namespace

HouseAdNetwork& BuildHouseAdNetwork(Scene& scene, SceneObject& holder) {
    SceneObject& root = scene.CreateObject("HouseAds", &holder);
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {720, 1280};
    // Above every screen of the game.
    canvas.sortOrder = 100;
    root.AddComponent<ScreenFitter>();
    HouseAdNetwork& network = root.AddComponent<HouseAdNetwork>();
    network.canvas = &canvas;
    network.cards = BuildCards();

    Builder builder(scene, root, network);
    builder.Banner();
    builder.Interstitial();
    builder.Rewarded();
    root.SetActive(true);
    return network;
}

}  // namespace lr
