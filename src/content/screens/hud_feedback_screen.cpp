#include "content/screens/hud_feedback_screen.h"

#include "content/screens/gameplay_screens.h"
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud_controller.h"
#include "screens/landscape_layout.h"
#include "screens/run_feedback_controller.h"
#include "screens/steer_hint_controller.h"
#include "screens/ui_manager.h"

namespace lr {

namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr float kWideHintScale = 1.2f;

}  // namespace

void BuildHudFeedback(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui) {
    HudController* hud = ui.hud.Get();
    SceneObject* panel = hud ? hud->gameplayUI.Get() : nullptr;
    if (!panel) return;
    RunFeedbackController& feedback = canvas.AddComponent<RunFeedbackController>();

    SceneObject& flash = kit.Stretch(*panel, "DamageFlash");
    feedback.damageFlash = &flash.AddComponent<UiImage>(Color{1.0f, 0.3f, 0.25f, 0.0f});

    SceneObject* coins = hud->coinsTxt ? hud->coinsTxt->Object().Parent() : nullptr;
    if (coins) {
        feedback.coinsPanel = coins;
        // It rises from the counter's top edge into the free corner above it, clear of the
        // count, the clock and the speed readout under the pill.
        feedback.coinPopupTxt = &kit.Label(*coins, "CoinPopupTxt", kCentre, {30, 56}, {140, 56},
                                           "+10", {.size = 44, .color = kYellow, .outline = 4});
    }
    SceneObject* bar = hud->healthBarImg ? hud->healthBarImg->Object().Parent() : nullptr;
    if (bar)
        feedback.healPopupTxt =
            &kit.Label(*bar, "HealPopupTxt", kCentre, {20, -95}, {200, 56}, "+10",
                       {.size = 44, .color = Color::Hex(0x6dff7a), .outline = 4});
    feedback.healthFill = hud->healthBarImg;
    SceneObject* corner = panel->FindChild(kHudTopRightName);
    feedback.speedTxt =
        &kit.Label(corner ? *corner : *panel, "SpeedTxt", kTopRight, {-52 - 90, -262}, {180, 44},
                   "0 km/h", {.size = 30, .outline = 3, .align = TextAlign::Right});
    feedback.speedUpTxt = &kit.Label(*panel, "SpeedUpTxt", kCentre, {0, 260}, {660, 100},
                                     "SPEED UP!", {.size = 76, .color = kYellow, .outline = 6});

    // The first run's hint: a pill low on the screen with an arrow towards each half.
    SteerHintController& hint = canvas.AddComponent<SteerHintController>();
    // The arrows sit in the pill's ends, clear of the words between them.
    UiImage& pill = kit.Box(*panel, "SteerHint", kCentre, {0, -300}, {660, 150}, kPanel, 40);
    kit.Label(pill.Object(), "Title", kCentre, {0, 30}, {480, 56}, "HOLD LEFT OR RIGHT",
              {.size = 40, .color = kYellow, .outline = 3});
    kit.Label(pill.Object(), "Body", kCentre, {0, -30}, {480, 48}, "to steer",
              {.size = 34, .outline = 3});
    kit.IconImage(pill.Object(), Icon::Play, kCentre, {282, -2}, 56)
        .Object()
        .SetLocalEulerAngles({0, 0, 0});
    kit.IconImage(pill.Object(), Icon::Play, kCentre, {-282, -2}, 56)
        .Object()
        .SetLocalEulerAngles({0, 0, 180});
    hint.hintUI = &pill.Object();
    // A wide window shows the portrait canvas at its height: the hint grows there, so its words
    // stay readable, and stands a little lower, clear of the car.
    if (LandscapeLayout* wide = panel->GetComponent<LandscapeLayout>())
        wide->Add(*pill.Object().GetComponent<UiRect>(), {0, -360}, kWideHintScale);
}

}  // namespace lr
