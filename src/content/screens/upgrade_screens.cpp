/*
 * Lays out the upgrade shop under one canvas and gives the controller on that canvas pointers to
 * the pieces it works with. Card() turns a short description into a card and returns references to
 * its parts; BuildUpgradeScreens calls it once per upgrade and stores their addresses in the
 * controller. The canvas stays inactive throughout, so the order is create, wire, activate.
 */
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "content/screens/shop_screens.h"
#include "content/screens/shop_top_bar.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/banner_inset.h"
#include "screens/landscape_layout.h"
#include "screens/upgrade_controller.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr Vec2 kCardSize{320, 480};
// With a height of 480 the cards span 60 to 540 units above the bottom; the stats box, centred at
// 585 and 58 high, starts at 556, just over them.
constexpr float kCardY = 300;  // card centres above the bottom edge
constexpr float kCoverHeight = 300;

constexpr Color kHealthColor = Color::Hex(0xff4757);
constexpr Color kHealthDisabled = Color::Hex(0x8c6b70);
constexpr Color kHealingColor = Color::Hex(0x35c84a);
constexpr Color kHealingDisabled = Color::Hex(0x647f68);

struct CardParts {
    UiRect& card;
    UiRect& coverTrans;
    UiImage& coverImg;
    UiText& levelTxt;
    UiText& priceTxt;
    UiButton& button;
    UiImage& buttonImg;
};

// `x` is measured from the middle of the parent's bottom edge. At -170 and 170 the 320-wide cards
// leave 20 units between them and end at 330, inside the 360 of half the reference width.
struct CardLook {
    const char* name;
    const char* title;
    const char* blurb;
    Icon icon;
    Color color;
    float x;
};

CardParts Card(ScreenWidgets& kit, SceneObject& canvas, const CardLook& look, ButtonHandler onBuy) {
    SceneObject& card =
        kit.Node(canvas, look.name + std::string("Card"), {0.5f, 0}, {look.x, kCardY}, kCardSize);

    // The cover hangs from the card's top edge; a purchase dips it and lets it spring back.
    SceneObject& cover = kit.Node(card, "Cover", {0.5f, 1}, {0, 0}, {kCardSize.x, kCoverHeight});
    UiRect& coverRect = *cover.GetComponent<UiRect>();
    // With the pivot on the top edge and a zero offset, the whole 300 units of the cover lie below
    // the card's top. A centred pivot would push half of it, 150 units, above the card.
    coverRect.pivot = {0.5f, 1};
    kit.Box(cover, "Shadow", kCentre, {0, -8}, {kCardSize.x, kCoverHeight},
            Color::Black().WithAlpha(0.3f), 30);
    kit.Box(cover, "Rim", kCentre, {0, 0}, {kCardSize.x, kCoverHeight}, kInk.WithAlpha(0.55f), 30);
    // Being 8 units smaller each way, the face leaves 4 units of rim showing all round. Its radius
    // is also 4 less (26 against 30), which keeps the rim even at the corners.
    UiImage& coverImg = kit.Box(cover, "Face", kCentre, {0, 0}, {kCardSize.x - 8, kCoverHeight - 8},
                                look.color, 26);
    kit.Box(cover, "Gloss", {0.5f, 1}, {0, -34}, {kCardSize.x - 36, 44},
            Color::White().WithAlpha(0.16f), 20);

    // A radius of half the size makes the box a circle: 66 for 132 here, 58 for the 116 white face
    // inside it, leaving a dark ring 8 units wide. Change size and radius together.
    UiImage& disc =
        kit.Box(cover, "IconDisc", kCentre, {0, 62}, {132, 132}, kInk.WithAlpha(0.35f), 66);
    kit.Box(disc.Object(), "Face", kCentre, {0, 0}, {116, 116}, Color::White(), 58);
    kit.IconImage(disc.Object(), look.icon, kCentre, {0, -1}, 72, look.color);
    kit.Label(cover, "Title", kCentre, {0, -42}, {290, 60}, look.title, {.size = 46, .outline = 4});
    UiText& level = kit.Label(cover, "LevelTxt", kCentre, {0, -92}, {290, 44}, "LEVEL : 1",
                              {.size = 34, .color = kYellow, .outline = 3});
    kit.Label(cover, "Blurb", kCentre, {0, -128}, {290, 32}, look.blurb,
              {.size = 24, .outline = 2});

    // The button takes `look.name` unchanged, because buttons are named after their handlers; only
    // the card object gets the "Card" suffix.
    ButtonParts buy = kit.Button(card, look.name, {0.5f, 0}, {0, 65}, {300, 120}, look.color, 50,
                                 std::move(onBuy));
    // The coin covers -133 to -59 and the price box -58 to 122, so there is no room to widen
    // either without an overlap.
    kit.IconImage(buy.content, Icon::Coin, kCentre, {-96, 0}, 74);
    UiText& price = kit.Label(buy.content, "PriceTxt", kCentre, {32, 0}, {180, 76}, "100",
                              {.size = 50, .outline = 4});
    UiImage& face = *buy.button.TargetImage();
    return {*card.GetComponent<UiRect>(), coverRect, coverImg, level, price, buy.button, face};
}

}  // namespace

SceneObject& BuildUpgradeScreens(Scene& scene) {
    SceneObject& root = MakeShopCanvas(scene, "UpgradeScreens");
    UpgradeController& shop = root.AddComponent<UpgradeController>();
    shop.healthNormalColor = kHealthColor;
    shop.healthDisableColor = kHealthDisabled;
    // The controller's `turningSpeed` members serve the healing upgrade: they take the healing
    // colours here, and the healing card's button calls UpgradeTurningSpeedBtn.
    shop.turningSpeedNormalColor = kHealingColor;
    shop.turningSpeedDisableColor = kHealingDisabled;

    ScreenWidgets kit(scene);
    AddShopTopBar(kit, root, "UPGRADES", ButtonHandler(shop, &UpgradeController::BackBtn));
    shop.totalCoinsTxt = &AddBalancePill(kit, root);
    // In a wide window the cards flank the car and the stats sit under the turntable.
    LandscapeLayout& landscape = root.AddComponent<LandscapeLayout>();
    // The cards and the stats stay clear of an ad banner at the bottom of the screen; the room
    // under the buy buttons needs no lifting.
    SceneObject& lower = kit.Stretch(root, "AboveBanner");
    // This gives 300 - 240 - 5 = 55 units. The cards end at 60 and their buy buttons at 65, so the
    // value must follow any change to the card's height or position.
    lower.AddComponent<BannerInset>().clearance = kCardY - kCardSize.y * 0.5f - 5;
    UiImage& stats = kit.Box(lower, "Stats", {0.5f, 0}, {0, 585}, {560, 58}, kPanel, 29);
    landscape.Add(*stats.Object().GetComponent<UiRect>(), {0, 250}, 1.2f);
    shop.statsTxt = &kit.Label(stats.Object(), "StatsTxt", kCentre, {0, 0}, {520, 50},
                               "MAX HEALTH 30    HEAL +5", {.size = 30, .outline = 2});

    CardParts health = Card(
        kit, lower,
        {"UpgradeHealthBtn", "HEALTH", "More health to spare", Icon::Heart, kHealthColor, -170},
        ButtonHandler(shop, &UpgradeController::UpgradeHealthBtn));
    landscape.Add(health.card, {-700, 610}, 1.15f);
    // Taking the address of a reference member yields the address of the component itself, not of
    // the local `health`, so these pointers stay good after the struct is gone.
    shop.healthCoverTrans = &health.coverTrans;
    shop.healthCoverImg = &health.coverImg;
    shop.healthLevelTxt = &health.levelTxt;
    shop.healthPriceTxt = &health.priceTxt;
    shop.upgradeHealthBtn = &health.button;
    shop.upgradeHealthButtonImg = &health.buttonImg;

    CardParts healing = Card(kit, lower,
                             {"UpgradeTurningSpeedBtn", "HEALING", "Health packs heal more",
                              Icon::Plus, kHealingColor, 170},
                             ButtonHandler(shop, &UpgradeController::UpgradeTurningSpeedBtn));
    landscape.Add(healing.card, {700, 610}, 1.15f);
    shop.healingCoverTrans = &healing.coverTrans;
    shop.healingCoverImg = &healing.coverImg;
    shop.healingLevelTxt = &healing.levelTxt;
    shop.healingPriceTxt = &healing.priceTxt;
    shop.upgradeHealingBtn = &healing.button;
    shop.upgradeHealingButtonImg = &healing.buttonImg;

    // Every controller pointer set in this function is in place by now; new wiring belongs above
    // this line.
    root.SetActive(true);
    return root;
}

}  // namespace lr
