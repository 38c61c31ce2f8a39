#include "content/screens/coin_reward_panel.h"

#include <memory>

#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "content/screens/sunburst_picture.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/landscape_layout.h"
#include "screens/rewarded_coins_controller.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr int kSunburstPixels = 512;
constexpr int kSunburstRays = 16;
// Middle of the content (pill bottom to title top) above the screen's centre, and its size and
// middle in a wide window: larger, over the crash picture on the left, clear of the score and
// the restart button on the right and of the menu's button row below. In portrait the content
// stands a little higher than the card's middle, so the count clears the restart button.
constexpr float kContentMiddle = 155.0f;
constexpr float kPortraitLift = 24.0f;
constexpr float kWideScale = 1.3f;
constexpr Vec2 kWideMiddle{-430.0f, 80.0f};

}  // namespace

RewardedCoinsController& BuildCoinRewardPanel(ScreenWidgets& kit, SceneObject& canvas) {
    // The panel lets presses through: restart and the menu stay usable during a payout.
    SceneObject& panel = kit.Stretch(canvas, "RewardedCoinsPanel");
    RewardedCoinsController& controller = panel.AddComponent<RewardedCoinsController>();
    kit.Stretch(panel, "Dim").AddComponent<UiImage>(Color::Black().WithAlpha(0.62f));

    // Everything but the dim sits on one node, centred higher in portrait to leave the restart
    // button in view, and larger in a wide window.
    SceneObject& content = kit.Node(panel, "Content", kCentre, {0, kPortraitLift}, {720, 1280});
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    wide.Add(*content.GetComponent<UiRect>(),
             {kWideMiddle.x, kWideMiddle.y - kContentMiddle * kWideScale}, kWideScale);

    kit.Label(content, "Title", kCentre, {0, 360}, {660, 110}, "COINS!",
              {.size = 96, .color = kYellow, .outline = 6});

    // The sunburst turns behind the coin once the count is done.
    SceneObject& burst = kit.Node(content, "Sunburst", kCentre, {0, 170}, {760, 760});
    UiImage& rays = burst.AddComponent<UiImage>(Color::Hex(0xffe27a));
    rays.sprite = kit.Picture("sunburst", kSunburstPixels, kSunburstPixels,
                              [] { return PaintSunburst(kSunburstPixels, kSunburstRays); });
    controller.sunbrust = &burst;

    kit.IconImage(content, Icon::Coin, kCentre, {0, 170}, 260);

    // The running count, in a dark pill with a small coin at its left end.
    // Opaque, so the count reads clearly over the screen beneath.
    UiImage& pill =
        kit.Box(content, "CountPanel", kCentre, {0, -50}, {320, 110}, Color::Hex(0x16202e), 55);
    kit.IconImage(pill.Object(), Icon::Coin, kCentre, {-118, 0}, 92);
    controller.coinTxt = &kit.Label(pill.Object(), "CoinTxt", kCentre, {34, 2}, {220, 96}, "0",
                                    {.size = 72, .outline = 4});

    panel.SetActive(false);
    return controller;
}

}  // namespace lr
