#include "content/screens/leaderboard_screen.h"

#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "leaderboard/leaderboard_item_controller.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/scene_dimmer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout.h"
#include "screens/landscape_layout.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr Vec2 kWindowSize{660, 1060};
constexpr Vec2 kListSize{600, 780};
constexpr float kRowHeight = 78;
constexpr float kTitleBarHeight = 116;

// In a wide window the window grows wide, centred in the room above the ad banner: the board
// puts the player's own place in a left column and a long list beside it, the name and offline
// panels put their picture on the left and their words beside it.
constexpr Vec2 kWideWindowSize{1760, 1040};
constexpr Vec2 kWideWindowAt{0, 55};
constexpr float kWideLeftColumn = -560;  // centre x, window units
constexpr float kWideRightColumn = 310;
constexpr Vec2 kWideListSize{1060, 884};
constexpr float kWideForm = 200;  // centre x of the name form and the offline words
// Opaque: the menu's title and buttons must not show through the board.
constexpr Color kWindow = Color::Hex(0x1d2a3d);
constexpr Color kRow = Color::Hex(0xf3f6fb);
constexpr Color kWell = Color::Hex(0x0f1724, 0.85f);
constexpr float kSceneBrightness = 0.4f;
// Canvas units the window rises per unit of a tall phone's extra height (as the menu's title).
constexpr float kTallRise = 0.4f;

/// A click handler on the panel's controller.
std::function<void()> Handler(LeaderboardViewController& view,
                              void (LeaderboardViewController::*handler)()) {
    Handle<LeaderboardViewController> target(&view);
    return [target, handler] {
        if (LeaderboardViewController* v = target.Get()) (v->*handler)();
    };
}

/// A round red button with a white cross.
void CloseButton(ScreenWidgets& kit, SceneObject& window, LeaderboardViewController& view) {
    ButtonParts close = kit.Button(window, "CloseBtn", {1, 1}, {-24, -24}, {92, 92}, kRed, 46,
                                   Handler(view, &LeaderboardViewController::CloseBtn));
    for (float angle : {45.0f, -45.0f}) {
        UiImage& bar =
            kit.Box(close.content, "Cross", kCentre, {0, 0}, {46, 11}, Color::White(), 5);
        bar.Object().SetLocalEulerAngles({0, 0, angle});
    }
}

/// The row template: a light card with "<rank>. <name>" on the left and the score on the right.
SceneObject& RowTemplate(Scene& scene, ScreenWidgets& kit) {
    SceneObject& row = scene.CreateTemplate("LeaderboardItem");
    row.AddComponent<UiRect>(kTop, Vec2{0, 0}, Vec2{584, kRowHeight});
    // The list stretches its rows to its width: the card spans the row, the name takes what
    // the score leaves at the right.
    UiRect& card = *kit.Box(row, "Card", kCentre, {0, 0}, {0, kRowHeight - 6}, kRow, 20)
                        .Object()
                        .GetComponent<UiRect>();
    card.anchorMin = {0, 0.5f};
    card.anchorMax = {1, 0.5f};
    LeaderboardItemController& item = row.AddComponent<LeaderboardItemController>();
    // Labels sit straight under the row so each clone finds its own.
    item.usernameTxt =
        &kit.Label(row, LeaderboardItemController::kUsernameName, kCentre, {-100, 0}, {-232, 60},
                   "1. Name", {.size = 36, .color = kInk, .outline = 3, .align = TextAlign::Left});
    UiRect& name = *item.usernameTxt->Object().GetComponent<UiRect>();
    name.anchorMin = {0, 0.5f};
    name.anchorMax = {1, 0.5f};
    item.scoreTxt = &kit.Label(
        row, LeaderboardItemController::kScoreName, {1, 0.5f}, {-108, 0}, {180, 60}, "Score: 0",
        {.size = 30, .color = kInk, .outline = 3, .align = TextAlign::Right});
    // The dark rim keeps the bright rank colours (yellow and green above all) readable on the
    // light card; a drop shadow as well would blur the dark text of the other rows. Both labels
    // keep the same margin from the card's ends.
    for (UiText* label : {item.usernameTxt.Get(), item.scoreTxt.Get()})
        label->shadowColor = Color::Black().WithAlpha(0);
    return row;
}

/// The rect of what `kit` just made.
UiRect& RectOf(UiImage& image) {
    return *image.Object().GetComponent<UiRect>();
}
UiRect& RectOf(UiText& text) {
    return *text.Object().GetComponent<UiRect>();
}

void NamePanel(ScreenWidgets& kit, SceneObject& window, LeaderboardViewController& view,
               LandscapeLayout& wide) {
    SceneObject& panel = kit.Stretch(window, "SetUsernameView");
    view.setUsernameView = &panel;
    UiImage& icon = kit.IconImage(panel, Icon::Leaderboard, kCentre, {0, 250}, 150, kYellow);
    wide.Add(RectOf(icon), {kWideLeftColumn, -40}, 1.6f);
    UiText& prompt = kit.Label(panel, "Prompt", kCentre, {0, 120}, {580, 70}, "CHOOSE YOUR NAME",
                               {.size = 48, .outline = 4});
    wide.Add(RectOf(prompt), {kWideForm, 250}, 1.4f);
    UiText& hint = kit.Label(panel, "Hint", kCentre, {0, 62}, {580, 44},
                             "Letters and spaces, shown on the board",
                             {.size = 28, .color = Color::Hex(0xc9d3e3), .outline = 0});
    wide.Add(RectOf(hint), {kWideForm, 164}, 1.45f);

    UiImage& well =
        kit.Box(panel, "UsernameInput", kCentre, {0, -30}, {540, 100}, Color::White(), 24);
    wide.Add(RectOf(well), {kWideForm, 20}, 1.35f);
    UiInputField& input = well.Object().AddComponent<UiInputField>();
    input.placeholder = "Your name";
    input.fontSize = 44;
    input.padding = 26;
    input.textColor = kInk;
    input.caretColor = kInk;
    input.characterLimit = LeaderboardViewController::kMaxNameLength;
    view.usernameInput = &input;

    UiText& error = kit.Label(panel, "ErrorTxt", kCentre, {0, -118}, {600, 50}, "",
                              {.size = 30, .color = Color::Hex(0xff7a7a), .outline = 2});
    wide.Add(RectOf(error), {kWideForm, -100}, 1.4f);
    error.Object().SetActive(false);
    view.errorTxt = &error;

    ButtonParts confirm = kit.Button(panel, "ConfirmBtn", kCentre, {0, -250}, {380, 120}, kGreen,
                                     60, Handler(view, &LeaderboardViewController::ConfirmBtn));
    wide.Add(*confirm.root.GetComponent<UiRect>(), {kWideForm, -270}, 1.3f);
    kit.Label(confirm.content, "Label", kCentre, {0, 0}, {320, 90}, "CONFIRM",
              {.size = 56, .outline = 4});
}

void Board(Scene& scene, ScreenWidgets& kit, SceneObject& window, LeaderboardViewController& view,
           LandscapeLayout& wide) {
    SceneObject& board = kit.Stretch(window, "LeaderboardView");
    view.leaderboardView = &board;

    // The player's own place: above the list, or heading the left column of a wide window
    // under the board's picture.
    UiImage& picture =
        kit.IconImage(board, Icon::Leaderboard, kTop, {kWideLeftColumn, -470}, 220, kYellow);
    wide.AddWideOnly(picture.Object());
    UiImage& own = kit.Box(board, "LocalUser", kTop, {0, -176}, {600, 90}, kWell, 24);
    wide.Add(RectOf(own), {kWideLeftColumn, -700});
    view.localUsernameTxt =
        &kit.Label(own.Object(), "LocalUsernameTxt", kCentre, {-90, 0}, {380, 64}, "",
                   {.size = 38, .color = kYellow, .outline = 3, .align = TextAlign::Left});
    view.localLevelTxt = &kit.Label(own.Object(), "LocalLevelTxt", kCentre, {196, 0}, {180, 60}, "",
                                    {.size = 30, .outline = 3, .align = TextAlign::Right});

    SceneObject& list = kit.Node(board, "List", kTop, {0, -246 - kListSize.y * 0.5f}, kListSize);
    list.AddComponent<UiImage>(kWell).cornerRadius = 24;
    UiRect& listRect = *list.GetComponent<UiRect>();
    wide.AddSized(listRect, {kWideRightColumn, -kTitleBarHeight - 20 - kWideListSize.y * 0.5f},
                  kWideListSize);
    listRect.clipChildren = true;
    SceneObject& content = kit.Node(list, "Content", kTop, {0, 0}, {kListSize.x, 0});
    UiRect& contentRect = *content.GetComponent<UiRect>();
    contentRect.pivot = {0.5f, 1};
    // The rows' width follows the list's.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.sizeDelta.x = 0;
    UiVerticalLayout& layout = content.AddComponent<UiVerticalLayout>();
    layout.padding = {8, 8, 8, 8};
    layout.spacing = 4;
    list.AddComponent<UiScrollView>(&contentRect);
    view.contentTrans = &content;
    view.leaderboardItemTemplate = &RowTemplate(scene, kit);
}

void OfflinePanel(ScreenWidgets& kit, SceneObject& window, LeaderboardViewController& view,
                  LandscapeLayout& wide) {
    // Drawn over whatever the window showed before, so it covers it whole. Upright the picture,
    // the words and the way back stand one under the other down the whole window; in a wide
    // one the picture takes the left column and the rest stands beside it.
    UiImage& panel = kit.Box(window, "NoInternetConectionView", kCentre, {0, -40},
                             {kWindowSize.x - 40, kWindowSize.y - 200}, kWindow, 30);
    wide.AddSized(RectOf(panel), {0, -kTitleBarHeight * 0.5f - 10},
                  {kWideWindowSize.x - 40, kWideWindowSize.y - kTitleBarHeight - 40});
    view.noInternetConectionView = &panel.Object();
    UiImage& disc = kit.Box(panel.Object(), "Disc", kCentre, {0, 205}, {270, 270}, kWell, 135);
    wide.Add(RectOf(disc), {kWideLeftColumn, 0}, 1.6f);
    kit.IconImage(disc.Object(), Icon::Leaderboard, kCentre, {0, 0}, 170, kGrey);
    UiText& title = kit.Label(panel.Object(), "Title", kCentre, {0, 0}, {580, 80}, "NO CONNECTION",
                              {.size = 56, .color = kYellow, .outline = 4});
    wide.Add(RectOf(title), {kWideForm, 190}, 1.45f);
    UiText& text =
        kit.Label(panel.Object(), "Text", kCentre, {0, -105}, {540, 120},
                  "The leaderboard cannot be reached right now.\nPlease try again later.",
                  {.size = 30, .outline = 0});
    wide.Add(RectOf(text), {kWideForm, 30}, 1.4f);
    text.wrap = true;
    ButtonParts back = kit.Button(panel.Object(), "OfflineBackBtn", kCentre, {0, -290}, {380, 120},
                                  kGreen, 60, Handler(view, &LeaderboardViewController::CloseBtn));
    wide.Add(*back.root.GetComponent<UiRect>(), {kWideForm, -230}, 1.3f);
    kit.IconImage(back.content, Icon::Back, kCentre, {-112, 0}, 64);
    kit.Label(back.content, "Label", kCentre, {36, 0}, {220, 90}, "BACK",
              {.size = 56, .outline = 4});
    panel.Object().SetActive(false);
}

}  // namespace

LeaderboardViewController& BuildLeaderboardScreen(ScreenWidgets& kit, SceneObject& canvas) {
    Scene& scene = canvas.GetScene();
    SceneObject& root = kit.Stretch(canvas, "LeaderboardPanel");
    root.GetComponent<UiRect>()->blocksInput = true;
    LeaderboardViewController& view = root.AddComponent<LeaderboardViewController>();
    // The road behind goes dark edge to edge; a veil pushes the menu's own buttons back.
    root.AddComponent<SceneDimmer>(kSceneBrightness);
    kit.Stretch(root, "Veil").AddComponent<UiImage>(Color::Black().WithAlpha(0.45f));

    LandscapeLayout& wide = root.AddComponent<LandscapeLayout>();
    UiImage& window = kit.Box(root, "Window", kCentre, {0, 10}, kWindowSize, kWindow, 36);
    wide.AddSized(RectOf(window), kWideWindowAt, kWideWindowSize);
    // On a phone taller than 9:16 the menu's title and scores rise into the extra height; the
    // window rises with them, so they stay behind it instead of peeking over its top edge.
    wide.AddTall(RectOf(window), {0, kTallRise});
    UiImage& bar = kit.Box(window.Object(), "TitleBar", kTop, {0, -kTitleBarHeight * 0.5f},
                           {kWindowSize.x, kTitleBarHeight}, Color::Hex(0x2f86eb), 36);
    wide.AddSized(RectOf(bar), {0, -kTitleBarHeight * 0.5f}, {kWideWindowSize.x, kTitleBarHeight});
    kit.IconImage(window.Object(), Icon::Leaderboard, kTop, {-235, -56}, 64, kYellow);
    kit.Label(window.Object(), "Title", kTop, {30, -58}, {430, 90}, "LEADERBOARD",
              {.size = 58, .color = Color::White(), .outline = 4});

    NamePanel(kit, window.Object(), view, wide);
    Board(scene, kit, window.Object(), view, wide);
    OfflinePanel(kit, window.Object(), view, wide);
    // Until the probe answers the window shows only its title.
    view.setUsernameView->SetActive(false);
    view.leaderboardView->SetActive(false);
    CloseButton(kit, window.Object(), view);
    root.SetActive(false);
    return view;
}

}  // namespace lr
