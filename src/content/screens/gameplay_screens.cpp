#include "content/screens/gameplay_screens.h"

#include <string>

#include "content/screens/coin_reward_panel.h"
#include "content/screens/hud_feedback_screen.h"
#include "content/screens/leaderboard_screen.h"
#include "content/screens/pause_screen.h"
#include "content/screens/revive_screen.h"
#include "content/screens/run_summary_screen.h"
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/scene_dimmer.h"
#include "platform/ui/button.h"
#include "platform/ui/button_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "screens/banner_inset.h"
#include "screens/hud_controller.h"
#include "screens/landscape_layout.h"
#include "screens/menu_controller.h"
#include "screens/picture_fitter.h"
#include "screens/revive_controller.h"
#include "screens/rewarded_coins_controller.h"
#include "screens/row_layout.h"
#include "screens/scenery_clearance.h"
#include "screens/screen_fitter.h"
#include "screens/ui_manager.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

// Resting and hidden heights of the two button groups above the bottom edge.
constexpr Vec2 kGroupShown{0, 150};
// The round buttons of the services row and the gap between them.
constexpr float kRoundButton = 92;
// Captions under the round buttons: their centre's distance below the button's edge, height.
constexpr float kCaptionDrop = 18;
constexpr float kCaptionHeight = 32;
constexpr float kRoundGap = 16;
// The room under the button captions, less a small margin, needs no lifting above the banner.
constexpr float kMenuBannerClearance =
    kGroupShown.y - kRoundButton * 0.5f - kCaptionDrop - kCaptionHeight * 0.5f - 10;
// The settings row's round buttons: fewer, so larger.
constexpr float kSettingButton = 100;
constexpr Vec2 kGroupHidden{0, -220};
// The crash picture on the game-over screen: a portrait screenshot is fitted into the narrow
// box, a landscape one (wide window) may use the room beside the button column.
constexpr Vec2 kPictureBox{292, 480};
constexpr Vec2 kPictureFitBox{560, 480};
// How bright the road stays behind the home / game-over panel.
constexpr float kMenuBrightness = 0.62f;
// Seconds between the restart press and the reload, so the button's click is heard.
constexpr float kRestartDelay = 0.2f;
// A wide window is as tall as the portrait layout but has room to the sides: the button rows
// grow by this much there, so their icons and captions stay as large as on a phone held upright.
constexpr float kWideRowScale = 1.5f;
// There the rows part in the middle, so the car on the road behind them stays in sight.
constexpr float kWideRowGap = 150;
constexpr float kWideHudScale = 1.25f;

/// The one keyframe of a group's slide: where it ends, how opaque, and how it gets there.
UiKeyframe GroupKey(float time, Vec2 position, float alpha, Ease ease) {
    UiKeyframe key;
    key.time = time;
    key.position = position;
    key.alpha = alpha;
    key.ease = ease;
    return key;
}

/// Builds the panels and wires each into its part of the screens.
class Builder {
  public:
    Builder(Scene& scene, SceneObject& canvas, UIManager& ui)
        : canvas_(canvas), ui_(ui), hud_(*ui.hud), menu_(*ui.menu), kit_(scene) {}

    void Hud();
    void Menu();
    /// The coin reward panel, over every other panel.
    void RewardPanel() {
        menu_.rewardedCoinsControl = &BuildCoinRewardPanel(kit_, canvas_, kMenuBannerClearance);
    }
    void Leaderboard();
    /// The kit every panel of the screens is made with, so they share its icon pictures.
    ScreenWidgets& Kit() { return kit_; }

  private:
    /// A click handler: the button sound, then `handler` of the part `owner`.
    template <class T, class... Params, class... Args>
    ButtonHandler Click(T& owner, void (T::*handler)(Params...), Args&&... args) {
        return ButtonHandler(ui_, &UIManager::PlayButtonSound)
            .Then(ButtonHandler(owner, handler, std::forward<Args>(args)...));
    }
    SceneObject& RowSlot(SceneObject& panel, std::string name, LandscapeLayout& wide);
    void ServicesGroup(SceneObject& panel, LandscapeLayout& wide);
    void SettingsGroup(SceneObject& panel, LandscapeLayout& wide);
    /// A short caption under a round button `buttonSize` units across.
    void Caption(SceneObject& button, float buttonSize, const char* text);
    void SwitchFaces(SceneObject& row, std::string slotName, std::string handlerName,
                     void (MenuController::*handler)(), Icon onIcon, Icon offIcon, Color onColor,
                     const char* caption, Handle<SceneObject>& onFace,
                     Handle<SceneObject>& offFace);

    SceneObject& canvas_;
    UIManager& ui_;
    HudController& hud_;
    MenuController& menu_;
    ScreenWidgets kit_;
};

// --- HUD ---------------------------------------------------------------------------------------

void Builder::Hud() {
    SceneObject& hud = kit_.Stretch(canvas_, "GameplayUI");
    hud_.gameplayUI = &hud;

    // The corners' pieces hang from a point at each top corner; in a wide window (as tall as
    // the portrait layout, so everything would be smaller) the corners and the clock grow.
    LandscapeLayout& wide = hud.AddComponent<LandscapeLayout>();
    SceneObject& left = kit_.Node(hud, kHudTopLeftName, kTopLeft, {0, 0}, {0, 0});
    SceneObject& right = kit_.Node(hud, kHudTopRightName, kTopRight, {0, 0}, {0, 0});
    for (SceneObject* corner : {&left, &right})
        wide.Add(*corner->GetComponent<UiRect>(), {0, 0}, kWideHudScale);

    UiImage& scorePanel = kit_.Box(hud, "ScorePanel", kTop, {0, -78}, {330, 92}, kPanel, 46);
    wide.Add(*scorePanel.Object().GetComponent<UiRect>(), {0, -86}, 1.15f);
    hud_.scoreTxt = &kit_.Label(scorePanel.Object(), "ScoreTxt", kCentre, {0, 2}, {300, 84},
                                "00:00:00", {.size = 58, .outline = 3});

    // Health bar: a dark frame, the empty track, the fill, a shine, then the heart badge.
    SceneObject& bar = kit_.Node(left, "HealthBar", kTopLeft, {52 + 170, -190}, {340, 56});
    kit_.Box(bar, "Frame", kCentre, {0, 0}, {340, 56}, kInk, 28);
    kit_.Box(bar, "Track", kCentre, {0, 0}, {328, 44}, Color::Hex(0x4a1f2a), 22);
    UiImage& fill = kit_.Box(bar, "Fill", kCentre, {0, 0}, {328, 44}, Color::Hex(0xff4757), 22);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = FillOrigin::Left;
    fill.fillAmount = 1;
    hud_.healthBarImg = &fill;
    kit_.Box(bar, "Shine", kCentre, {6, 11}, {300, 12}, Color::White().WithAlpha(0.25f), 6);
    UiImage& badge = kit_.Box(bar, "HeartBadge", kCentre, {-166, 0}, {80, 80}, kInk, 40);
    kit_.Box(badge.Object(), "Disc", kCentre, {0, 0}, {68, 68}, Color::White(), 34);
    kit_.IconImage(badge.Object(), Icon::Heart, kCentre, {0, -1}, 46, Color::Hex(0xff4757));
    // The current health ends at the bar's middle and starts clear of the badge.
    LabelStyle health{.size = 32, .outline = 3, .align = TextAlign::Right};
    hud_.currentHealthTxt =
        &kit_.Label(bar, "CurrentHealthTxt", kCentre, {20 - 70, 0}, {140, 46}, "30", health);
    health.align = TextAlign::Left;
    hud_.maxHealthTxt =
        &kit_.Label(bar, "MaxHealthTxt", kCentre, {20 + 75, 0}, {150, 46}, "/30", health);

    // Coin balance: a dark pill with the coin overlapping its left end.
    UiImage& coins =
        kit_.Box(right, "CoinsPanel", kTopRight, {-52 - 100, -190}, {200, 56}, kPanel, 28);
    kit_.IconImage(coins.Object(), Icon::Coin, kCentre, {-100, 0}, 76);
    hud_.coinsTxt = &kit_.Label(coins.Object(), "CoinsTxt", kCentre, {18, 0}, {130, 50}, "0",
                                {.size = 36, .outline = 3, .align = TextAlign::Left});
    // On the revive offer the HUD stays over the stopped road: no lamp stands behind it there.
    for (UiImage* part : {&scorePanel, &coins}) part->Object().AddComponent<SceneryClearance>(true);
    bar.AddComponent<SceneryClearance>(true);
    hud.SetActive(false);
}

// --- Leaderboard -------------------------------------------------------------------------------

void Builder::Leaderboard() {
    LeaderboardViewController& view = BuildLeaderboardScreen(kit_, canvas_);
    menu_.leaderboardViewController = &view;
    menu_.leaderboardPanel = &view.Object();
}

// --- Home / game-over panel --------------------------------------------------------------------

void Builder::Menu() {
    SceneObject& menu = kit_.Stretch(canvas_, "GameOverUI");
    menu_.gameOverUI = &menu;
    menu.AddComponent<SceneDimmer>(kMenuBrightness);
    // Everything on the menu moves up to stay clear of the ad banner.
    SceneObject& panel = kit_.Stretch(menu, "AboveBanner");
    panel.AddComponent<BannerInset>().clearance = kMenuBannerClearance;

    // Title with its tagline (the tagline is part of the title and hides with it).
    UiText& title = kit_.Label(panel, "GameNameTxt", kCentre, {0, 390}, {640, 170}, "Lanerush",
                               {.size = 136, .color = kYellow, .outline = 8});
    title.Object().SetLocalEulerAngles({0, 0, 4});
    menu_.gameNameTxt = &title;
    kit_.Label(title.Object(), "Tagline", kCentre, {0, -100}, {600, 50}, "ENDLESS HIGHWAY",
               {.size = 36, .outline = 3});

    menu_.bestScoreTxt =
        &kit_.Label(panel, "BestScoreTxt", kCentre, {0, 505}, {660, 86}, "BEST: 00:00:00",
                    {.size = 58, .color = kYellow, .outline = 5});

    // The crash picture in a tilted photo frame drawn over its edges.
    SceneObject& shot = kit_.Node(panel, "ShareImage", kCentre, {0, 150}, kPictureBox);
    shot.SetLocalEulerAngles({0, 0, -3});
    UiPicture& picture = shot.AddComponent<UiPicture>();
    picture.cornerRadius = 12;
    shot.AddComponent<PictureFitter>(kPictureFitBox);
    menu_.shareImage = &picture;
    SceneObject& frame = kit_.Stretch(shot, "Frame");
    frame.GetComponent<UiRect>()->sizeDelta = {24, 24};
    UiImage& frameImage = frame.AddComponent<UiImage>();
    frameImage.sprite =
        kit_.Picture("photo frame", 128, 128, [] { return PaintPhotoFrame(128, 12, 14, 24); });
    frameImage.sliceBorder = {40, 40, 40, 40};
    frameImage.fillCenter = false;  // the frame's inside is clear: the picture shows there

    ButtonParts play = kit_.Button(panel, "PlayBtn", kCentre, {0, 10}, {400, 150}, kGreen, 75,
                                   Click(menu_, &MenuController::PlayBtn));
    kit_.IconImage(play.content, Icon::Play, kCentre, {-105, 0}, 86);
    kit_.Label(play.content, "Label", kCentre, {40, 0}, {230, 100}, "PLAY",
               {.size = 76, .outline = 4});
    menu_.playBtn = &play.root;

    ButtonParts restart = kit_.Button(panel, "RestartBtn", kCentre, {0, -190}, {420, 126}, kGreen,
                                      63, Click(menu_, &MenuController::RestartBtn, kRestartDelay));
    kit_.IconImage(restart.content, Icon::Restart, kCentre, {-140, 0}, 70);
    kit_.Label(restart.content, "Label", kCentre, {35, 0}, {270, 90}, "RESTART",
               {.size = 56, .outline = 4});
    menu_.restartBtn = &restart.root;

    SceneObject& rewards = kit_.Node(panel, "RewardRow", kCentre, {0, -335}, {600, 100});
    rewards.AddComponent<RowLayout>(24.0f);
    ButtonParts daily = kit_.Button(rewards, "DailyRewardBtn", kCentre, {-147, 0}, {270, 100},
                                    kOrange, 50, Click(menu_, &MenuController::DailyRewardBtn));
    kit_.IconImage(daily.content, Icon::Gift, kCentre, {-84, 2}, 62);
    menu_.dailyRewardText = &kit_.Label(daily.content, "DailyRewardText", kCentre, {36, 0},
                                        {164, 70}, "DAILY", {.size = 40, .outline = 3});
    menu_.dailyRewardBtn = &daily.button;
    ButtonParts free = kit_.Button(rewards, "FreeCoinsBtn", kCentre, {147, 0}, {270, 100}, kPurple,
                                   50, Click(menu_, &MenuController::FreeCoinsBtn));
    kit_.IconImage(free.content, Icon::Video, kCentre, {-92, 0}, 54);
    kit_.IconImage(free.content, Icon::Coin, kCentre, {-44, -14}, 40);
    kit_.Label(free.content, "Label", kCentre, {50, 0}, {140, 70}, "FREE",
               {.size = 42, .outline = 3});
    menu_.freeCoinsBtn = &free.root;
    // No lamp of the road stands behind the panel's parts.
    for (SceneObject* part : {&title.Object(), &menu_.bestScoreTxt->Object(), &shot, &play.root,
                              &restart.root, &daily.root, &free.root})
        part->AddComponent<SceneryClearance>();

    // In a wide window the play button and the button rows grow into the room beside them.
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    wide.Add(*play.root.GetComponent<UiRect>(), {0, -10}, 1.2f);
    ServicesGroup(panel, wide);
    SettingsGroup(panel, wide);
}

SceneObject& Builder::RowSlot(SceneObject& panel, std::string name, LandscapeLayout& wide) {
    // The slot sits on the bottom edge and the row's slide moves the row inside it, so the
    // wide window's scale grows the row and its height above the edge together.
    SceneObject& slot = kit_.Node(panel, std::move(name), kBottom, {0, 0}, {700, 0});
    wide.Add(*slot.GetComponent<UiRect>(), {0, 0}, kWideRowScale);
    return slot;
}

void Builder::ServicesGroup(SceneObject& panel, LandscapeLayout& wide) {
    SceneObject& slot = RowSlot(panel, "ServicesSlot", wide);
    SceneObject& group = kit_.Node(slot, "ServicesGroup", kBottom, kGroupShown, {700, 104});
    RowLayout& row = group.AddComponent<RowLayout>(kRoundGap);
    row.wideCentreGap = kWideRowGap;
    row.partWhileShown = menu_.playBtn;
    struct Entry {
        const char* name;
        void (MenuController::*handler)();
        Color color;
        Icon icon;
        const char* label;
    };
    const Entry entries[] = {
        {"SettingBtn", &MenuController::SettingBtn, kTeal, Icon::Gear, "SETUP"},
        {"LeaderboardBtn", &MenuController::LeaderboardBtn, kOrange, Icon::Leaderboard, "RANKS"},
        {"CharacterBtn", &MenuController::CharacterBtn, kBlue, Icon::Car, "CARS"},
        {"UpgradeBtn", &MenuController::UpgradeBtn, kGreen, Icon::Upgrade, "SHOP"},
        {"RateAppBtn", &MenuController::RateAppBtn, Color::Hex(0xf2a900), Icon::Star, "RATE"},
        {"NativeShareBtn", &MenuController::NativeShareBtn, kPurple, Icon::Share, "SHARE"},
    };
    // Six round buttons with their short labels stay well clear of a narrow screen's edges.
    float x = -(6 * kRoundButton + 5 * kRoundGap) * 0.5f + kRoundButton * 0.5f;
    for (const Entry& e : entries) {
        ButtonParts b = kit_.RoundIconButton(group, e.name, kCentre, {x, 0}, kRoundButton, e.color,
                                             e.icon, Click(menu_, e.handler));
        Caption(b.root, kRoundButton, e.label);
        b.root.AddComponent<SceneryClearance>();
        if (e.handler == &MenuController::NativeShareBtn) menu_.shareBtn = &b.root;
        x += kRoundButton + kRoundGap;
    }
    UiAnimator& anim = group.AddComponent<UiAnimator>();
    anim.AddState({menu_.servicesBtns_Show, {GroupKey(0.35f, kGroupShown, 1.0f, Ease::OutBack)}});
    anim.AddState({menu_.servicesBtns_Hide, {GroupKey(0.25f, kGroupHidden, 0.0f, Ease::InQuad)}});
    menu_.servicesAnim = &anim;
}

void Builder::Caption(SceneObject& button, float buttonSize, const char* text) {
    kit_.Label(button, "Caption", kCentre, {0, -buttonSize * 0.5f - kCaptionDrop},
               {120, kCaptionHeight}, text, {.size = 24, .outline = 3})
        .Object()
        .AddComponent<SceneryClearance>();
}

void Builder::SwitchFaces(SceneObject& row, std::string slotName, std::string handlerName,
                          void (MenuController::*handler)(), Icon onIcon, Icon offIcon,
                          Color onColor, const char* caption, Handle<SceneObject>& onFace,
                          Handle<SceneObject>& offFace) {
    // Both faces share one slot of the row; only one of them is shown at a time, under the
    // slot's one caption.
    SceneObject& slot =
        kit_.Node(row, std::move(slotName), kCentre, {0, 0}, {kSettingButton, kSettingButton});
    onFace = &kit_.RoundIconButton(slot, handlerName, kCentre, {0, 0}, kSettingButton, onColor,
                                   onIcon, Click(menu_, handler))
                  .root;
    offFace = &kit_.RoundIconButton(slot, handlerName, kCentre, {0, 0}, kSettingButton, kGrey,
                                    offIcon, Click(menu_, handler))
                   .root;
    offFace->SetActive(false);
    Caption(slot, kSettingButton, caption);
    slot.AddComponent<SceneryClearance>();
}

void Builder::SettingsGroup(SceneObject& panel, LandscapeLayout& wide) {
    SceneObject& slot = RowSlot(panel, "SettingsSlot", wide);
    SceneObject& group = kit_.Node(slot, "SettingsGroup", kBottom, kGroupHidden, {700, 110});
    group.GetComponent<UiRect>()->alpha = 0;
    RowLayout& row = group.AddComponent<RowLayout>(30.0f);
    row.wideCentreGap = kWideRowGap;
    row.partWhileShown = menu_.playBtn;
    SwitchFaces(group, "SoundSwitch", "ToggleSound", &MenuController::ToggleSound, Icon::SoundOn,
                Icon::SoundOff, kBlue, "SOUND", menu_.soundOnBtn, menu_.soundOffBtn);
    SwitchFaces(group, "MusicSwitch", "ToggleMusic", &MenuController::ToggleMusic, Icon::MusicOn,
                Icon::MusicOff, kPurple, "MUSIC", menu_.musicOnBtn, menu_.musicOffBtn);
    ButtonParts back =
        kit_.RoundIconButton(group, "BackBtn", kCentre, {140, 0}, kSettingButton, kRed, Icon::Back,
                             Click(menu_, &MenuController::BackBtn));
    Caption(back.root, kSettingButton, "BACK");
    back.root.AddComponent<SceneryClearance>();
    UiAnimator& anim = group.AddComponent<UiAnimator>();
    anim.AddState({menu_.settingBtns_Show, {GroupKey(0.35f, kGroupShown, 1.0f, Ease::OutBack)}});
    anim.AddState({menu_.settingBtns_Hide, {GroupKey(0.25f, kGroupHidden, 0.0f, Ease::InQuad)}});
    menu_.settingAnim = &anim;
}

}  // namespace

SceneObject& BuildGameplayScreens(Scene& scene) {
    // Built inactive so the controller and the panels go live together, fully wired.
    SceneObject& root = scene.CreateObject(kGameplayScreensName);
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {720, 1280};
    root.AddComponent<ScreenFitter>();
    UIManager& ui = root.AddComponent<UIManager>();
    ui.hud = &root.AddComponent<HudController>();
    ui.menu = &root.AddComponent<MenuController>();
    ui.revive = &root.AddComponent<ReviveController>();

    Builder builder(scene, root, ui);
    builder.Hud();
    builder.Menu();
    BuildReviveScreen(builder.Kit(), root, ui);
    builder.Leaderboard();
    builder.RewardPanel();
    BuildPauseScreen(builder.Kit(), root, *ui.hud->gameplayUI, ui);
    BuildRunSummary(builder.Kit(), root, ui);
    BuildHudFeedback(builder.Kit(), root, ui);
    root.SetActive(true);
    return root;
}

}  // namespace lr
