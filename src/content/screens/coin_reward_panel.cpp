#include "content/screens/coin_reward_panel.h"

#include <memory>

#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "content/screens/sunburst_picture.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/banner_inset.h"
#include "screens/landscape_layout.h"
#include "screens/rewarded_coins_controller.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr int kSunburstPixels = 512;
constexpr int kSunburstRays = 16;
// The content in the game-over screen's frame: the title under the "new best" badge on the
// crash picture's corner, the count above the restart button. kContentMiddle is the middle of
// the content (pill bottom to title top); in a wide window the content grows and stands over
// the crash picture on the left, clear of the score and the restart button on the right and of
// the menu's button row below.
constexpr float kTitleY = 272.0f;
constexpr float kCoinY = 116.0f;
constexpr float kPillY = -46.0f;
constexpr Vec2 kPillSize{300.0f, 100.0f};
constexpr float kContentMiddle = 112.0f;
constexpr float kWideScale = 1.45f;
constexpr Vec2 kWideMiddle{-430.0f, 80.0f};

}  // namespace

RewardedCoinsController& BuildCoinRewardPanel(ScreenWidgets& kit, SceneObject& canvas,
                                              float bannerClearance) {
    // The panel lets presses through: restart and the menu stay usable during a payout.
    SceneObject& panel = kit.Stretch(canvas, "RewardedCoinsPanel");
    RewardedCoinsController& controller = panel.AddComponent<RewardedCoinsController>();
    kit.Stretch(panel, "Dim").AddComponent<UiImage>(Color::Black().WithAlpha(0.62f));

    // Everything but the dim sits on one node, raised over the banner as the game-over screen
    // is, and larger in a wide window.
    SceneObject& above = kit.Stretch(panel, "AboveBanner");
    above.AddComponent<BannerInset>().clearance = bannerClearance;
    SceneObject& content = kit.Node(above, "Content", kCentre, {0, 0}, {720, 1280});
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    wide.Add(*content.GetComponent<UiRect>(),
             {kWideMiddle.x, kWideMiddle.y - kContentMiddle * kWideScale}, kWideScale);

    kit.Label(content, "Title", kCentre, {0, kTitleY}, {440, 96}, "COINS!",
              {.size = 88, .color = kYellow, .outline = 6});

    // The sunburst turns behind the coin once the count is done.
    SceneObject& burst = kit.Node(content, "Sunburst", kCentre, {0, kCoinY}, {680, 680});
    UiImage& rays = burst.AddComponent<UiImage>(Color::Hex(0xffe27a));
    rays.sprite = kit.Picture("sunburst", kSunburstPixels, kSunburstPixels,
                              [] { return PaintSunburst(kSunburstPixels, kSunburstRays); });
    controller.sunbrust = &burst;

    kit.IconImage(content, Icon::Coin, kCentre, {0, kCoinY}, 200);

    // The running count, in a dark pill with a small coin at its left end.
    // Opaque, so the count reads clearly over the screen beneath.
    UiImage& pill = kit.Box(content, "CountPanel", kCentre, {0, kPillY}, kPillSize,
                            Color::Hex(0x16202e), kPillSize.y * 0.5f);
    kit.IconImage(pill.Object(), Icon::Coin, kCentre, {-108, 0}, 84);
    controller.coinTxt = &kit.Label(pill.Object(), "CoinTxt", kCentre, {32, 2}, {200, 88}, "0",
                                    {.size = 66, .outline = 4});

    panel.SetActive(false);
    return controller;
}

}  // namespace lr
