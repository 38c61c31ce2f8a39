#include "content/screens/run_summary_screen.h"

#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "platform/core/scene_object.h"
#include "platform/render/scene_dimmer.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "screens/hud_controller.h"
#include "screens/landscape_layout.h"
#include "screens/menu_controller.h"
#include "screens/pause_controller.h"
#include "screens/revive_controller.h"
#include "screens/run_summary_controller.h"
#include "screens/scenery_clearance.h"
#include "screens/ui_manager.h"

namespace lr {

namespace {

using namespace screen_anchors;
using namespace screen_colors;

// As bright as behind the menu panel, so the road does not light up between the revive offer
// and the game-over panel.
constexpr float kGameOverBrightness = 0.62f;
// A panel fades in from this opacity: visible enough from its first frame to take a press.
constexpr float kFadeFrom = 0.3f;
constexpr float kFadeSeconds = 0.25f;
// Per canvas unit of height a tall phone has above 9:16: how far the scores rise, the buttons
// under the crash picture sink, and how much of its size the picture grows (1.15 times on a
// 1080x2400 phone, 320 units taller; the picture is the panel's costliest fill, and 1.33 times
// took a quarter more of the UI's time there on the software rasteriser).
constexpr float kTallRise = 0.4f;
constexpr float kTallSink = 0.4f;
constexpr float kTallPlayRise = 0.3f;
constexpr float kTallPictureGrowth = 0.15f / 320;

void FadeInOnShow(SceneObject* panel) {
    if (!panel) return;
    UiAnimator& fade = panel->AddComponent<UiAnimator>();
    UiKeyframe from, to;
    from.time = 0;
    from.alpha = kFadeFrom;
    to.time = kFadeSeconds;
    to.alpha = 1.0f;
    to.ease = Ease::OutQuad;
    fade.AddState({"FadeIn", {from, to}});
    fade.defaultState = "FadeIn";
    fade.useRealTime = true;
}

void HomeCard(ScreenWidgets& kit, SceneObject& panel, RunSummaryController& summary) {
    SceneObject& card = kit.Node(panel, "HomeInfo", kCentre, {0, 175}, {660, 140});
    summary.homeInfo = &card;
    // The best pill takes the larger share: a run of days reads "BEST 12.03:04:05" at the same
    // size as a short one, and the balance needs room for five digits only.
    UiImage& coins = kit.Box(card, "CoinsPill", kCentre, {-200, 30}, {240, 64}, kPanel, 32);
    kit.IconImage(coins.Object(), Icon::Coin, kCentre, {-97, 0}, 70);
    summary.homeCoinsTxt = &kit.Label(coins.Object(), "HomeCoinsTxt", kCentre, {22, 0}, {166, 56},
                                      "0", {.size = 38, .outline = 3});
    UiImage& best = kit.Box(card, "BestPill", kCentre, {140, 30}, {380, 64}, kPanel, 32);
    summary.homeBestTxt = &kit.Label(best.Object(), "HomeBestTxt", kCentre, {0, 0}, {352, 56},
                                     "BEST 00:00:00", {.size = 34, .color = kYellow, .outline = 3});
    summary.homeCarTxt = &kit.Label(card, "HomeCarTxt", kCentre, {0, -38}, {600, 46}, "",
                                    {.size = 32, .outline = 3});
    for (SceneObject* part : {&coins.Object(), &best.Object(), &summary.homeCarTxt->Object()})
        part->AddComponent<SceneryClearance>();
}

void GameOverScore(ScreenWidgets& kit, SceneObject& panel, MenuController& menu,
                   RunSummaryController& summary) {
    summary.runScoreTxt = &kit.Label(panel, "RunScoreTxt", kCentre, {0, 520}, {660, 110},
                                     "00:00:00", {.size = 96, .outline = 6});
    if (UiText* best = menu.bestScoreTxt.Get()) {
        best->fontSize = 44;
        best->Object().GetComponent<UiRect>()->anchoredPosition = {0, 440};
    }
    UiImage& badge = kit.Box(panel, "NewBestBadge", kCentre, {220, 372}, {210, 66}, kRed, 33);
    badge.Object().SetLocalEulerAngles({0, 0, 8});
    kit.Label(badge.Object(), "Label", kCentre, {0, 0}, {196, 56}, "NEW BEST!",
              {.size = 34, .outline = 3});
    summary.newBestBadge = &badge.Object();
    for (SceneObject* part : {&summary.runScoreTxt->Object(), &badge.Object()})
        part->AddComponent<SceneryClearance>();
}

/// In a wide window the crash picture grows on the left and the score, best and buttons stand
/// beside it on the right, larger than the portrait card shrunk to the window's height; the
/// home screen's balance, best and car grow a little.
void WideGameOver(SceneObject& panel, MenuController& menu, RunSummaryController& summary) {
    LandscapeLayout* layout = panel.GetComponent<LandscapeLayout>();
    LandscapeLayout& wide = layout ? *layout : panel.AddComponent<LandscapeLayout>();
    auto place = [&](SceneObject* o, Vec2 position, float scale) {
        if (UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr)
            wide.Add(*rect, position, scale);
    };
    auto objectOf = [](auto& handle) -> SceneObject* {
        auto* c = handle.Get();
        return c ? &c->Object() : nullptr;
    };
    place(summary.homeInfo.Get(), {0, 175}, 1.15f);
    place(objectOf(menu.shareImage), {-430, 60}, 1.45f);
    place(objectOf(summary.runScoreTxt), {470, 405}, 1.5f);
    place(objectOf(menu.bestScoreTxt), {470, 280}, 1.5f);
    place(summary.newBestBadge.Get(), {800, 525}, 1.3f);
    place(menu.restartBtn.Get(), {470, 90}, 1.45f);
    if (SceneObject* free = menu.freeCoinsBtn.Get()) place(free->Parent(), {470, -130}, 1.35f);
}

/// On a phone taller than 9:16 the score and best rise towards the top, the buttons under the
/// picture sink towards the round buttons and the crash picture grows into the room between,
/// so the extra height does not stand as empty bands above the score and over the round
/// buttons. At home the title, the player's card and the play button rise into the sky,
/// leaving the selected car more of the road.
void TallMenu(SceneObject& panel, MenuController& menu, RunSummaryController& summary) {
    LandscapeLayout* layout = panel.GetComponent<LandscapeLayout>();
    LandscapeLayout& layoutOf = layout ? *layout : panel.AddComponent<LandscapeLayout>();
    auto spread = [&](SceneObject* o, float rise, float grow = 0) {
        if (UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr)
            layoutOf.AddTall(*rect, {0, rise}, grow);
    };
    auto objectOf = [](auto& handle) -> SceneObject* {
        auto* c = handle.Get();
        return c ? &c->Object() : nullptr;
    };
    spread(objectOf(menu.gameNameTxt), kTallRise);
    spread(summary.homeInfo.Get(), kTallRise);
    spread(menu.playBtn.Get(), kTallPlayRise);
    spread(objectOf(summary.runScoreTxt), kTallRise);
    spread(objectOf(menu.bestScoreTxt), kTallRise);
    spread(summary.newBestBadge.Get(), kTallRise);
    spread(objectOf(menu.shareImage), 0, kTallPictureGrowth);
    spread(menu.restartBtn.Get(), -kTallSink);
    if (SceneObject* free = menu.freeCoinsBtn.Get()) spread(free->Parent(), -kTallSink);
}

}  // namespace

void BuildRunSummary(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui) {
    RunSummaryController& summary = canvas.AddComponent<RunSummaryController>();
    SceneObject& dim = kit.Stretch(canvas, "GameOverDim");
    dim.AddComponent<SceneDimmer>(kGameOverBrightness);
    summary.gameOverDim = &dim;

    if (MenuController* menu = ui.menu.Get(); menu && menu->gameOverUI) {
        // Laid out with the rest of the menu, clear of the ad banner.
        SceneObject* above = menu->gameOverUI->FindChild("AboveBanner");
        SceneObject& panel = above ? *above : *menu->gameOverUI;
        HomeCard(kit, panel, summary);
        GameOverScore(kit, panel, *menu, summary);
        WideGameOver(panel, *menu, summary);
        TallMenu(panel, *menu, summary);
        FadeInOnShow(menu->gameOverUI.Get());
    }
    if (HudController* hud = ui.hud.Get()) FadeInOnShow(hud->gameplayUI.Get());
    if (ReviveController* revive = ui.revive.Get()) FadeInOnShow(revive->reviveUI.Get());
    if (PauseController* pause = canvas.GetComponent<PauseController>())
        FadeInOnShow(pause->pauseUI.Get());
}

}  // namespace lr
