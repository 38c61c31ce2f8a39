/*
 * Builds the garage screen: a canvas with buttons and hints, and text labels that stand in the 3D
 * scene. One CharacterScroller on the canvas root ties them together. It is created first because
 * the button handlers bind to it, and the texts, buttons and price tag are stored in its fields as
 * they are made. The root is activated last, once WorldLabels has filled the remaining fields.
 */
#include "content/gameplay_assets.h"
#include "content/models/pickup_models.h"
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "content/screens/shop_screens.h"
#include "content/screens/shop_top_bar.h"
#include "content/showroom.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_3d.h"
#include "screens/banner_inset.h"
#include "screens/character_scroller.h"

namespace lr {
namespace {

using namespace screen_anchors;
using namespace screen_colors;

// Select, unlock and the locked hint share this size and position, so they cover each other
// exactly.
constexpr Vec2 kActionButtonSize{420, 130};
constexpr float kActionButtonY = 175;  // above the bottom edge

// Where the world labels stand: the name over the car, the price tag at the turntable's front
// edge.
constexpr Vec3 kNameAt{0, 2.05f, 0};
constexpr Vec3 kPriceTagAt{0, 0.45f, -3.9f};

constexpr Color kLockedTint = Color::Hex(0x202436);

/// A gold coin facing the camera, with a label to its right.
Text3D& CoinLabel(Scene& scene, SceneObject& group, MeshRef coin, MaterialRef coinMaterial,
                  float size) {
    SceneObject& icon = scene.CreateObject("Coin", &group);
    // The label stays at the group's origin and the coin moves left of it: at size 0.44 the coin
    // is 0.242 to the left, scaled to about 0.273.
    icon.SetLocalPosition({-size * 0.55f, 0, 0});
    icon.SetLocalScale(Vec3(size, size, size) * 0.62f);
    icon.AddComponent<MeshHolder>(std::move(coin));
    icon.AddComponent<Renderer>(std::move(coinMaterial));
    SceneObject& labelObject = scene.CreateObject("Label", &group);
    Text3D& label = labelObject.AddComponent<Text3D>("0", size, Color::White());
    // Left-aligned text grows away from the coin, so a longer price does not run into it.
    label.align = TextAlign::Left;
    label.outlineWidth = size * 0.08f;
    label.outlineColor = kInk.WithAlpha(0.95f);
    return label;
}

// Makes the labels as scene objects, not canvas nodes. The scroller gets the price group as well
// as its text, so coin and number can be hidden together.
void WorldLabels(Scene& scene, CharacterScroller& scroller) {
    MeshRef coin = BuildMoneyPackMesh();
    MaterialRef coinMaterial = MakeMaterial("price_coin", Color::White());
    coinMaterial->emission = Color::Hex(0x4a3500);

    SceneObject& name = scene.CreateObject("CharacterNameTxt");
    // Offset from the same stage centre the scroller gets as its character position, so the name
    // follows if the stage is moved.
    name.SetPosition(kNameAt + showroom::kStageCentre);
    Text3D& nameLabel = name.AddComponent<Text3D>("", 0.46f, kYellow);
    nameLabel.outlineWidth = 0.05f;
    nameLabel.outlineColor = kInk.WithAlpha(0.95f);
    scroller.characterNameTxt = &nameLabel;

    SceneObject& price = scene.CreateObject("CharacterPriceUI");
    price.SetPosition(kPriceTagAt);
    scroller.characterPriceUI = &price;
    scroller.characterPriceTxt = &CoinLabel(scene, price, coin, coinMaterial, 0.44f);
}

}  // namespace

SceneObject& BuildCharacterScreens(Scene& scene) {
    SceneObject& root = MakeShopCanvas(scene, "CharacterScreens");
    CharacterScroller& scroller = root.AddComponent<CharacterScroller>();
    scroller.spaceBetweenCharacters = 6.0f;
    scroller.lockedColor = kLockedTint;
    scroller.characterPosition = showroom::kStageCentre;
    scroller.originalAngles = {0, showroom::kShowYaw, 0};

    ScreenWidgets kit(scene);
    AddShopTopBar(kit, root, "GARAGE", ButtonHandler(scroller, &CharacterScroller::BackBtn));
    scroller.totalCoinsTxt = &AddBalancePill(kit, root);

    // The buttons and the hint stay clear of an ad banner at the bottom of the screen.
    SceneObject& lower = kit.Stretch(root, "AboveBanner");
    // The buttons' lower edge is at 175 - 65 = 110; less a margin of 10, the lowest 100 units need
    // no lifting for a banner.
    lower.AddComponent<BannerInset>().clearance = kActionButtonY - kActionButtonSize.y * 0.5f - 10;
    kit.Label(lower, "SwipeHint", {0.5f, 0}, {0, 300}, {600, 50}, "\u25C0   SWIPE   \u25B6",
              {.size = 32, .color = Color::White().WithAlpha(0.8f), .outline = 2});

    // Shown under the two buttons: what a locked car the balance does not cover needs.
    SceneObject& locked =
        kit.Node(lower, "LockedHint", {0.5f, 0}, {0, kActionButtonY}, kActionButtonSize);
    // The radius of 65 is half the height, which makes the ends half circles like those of the
    // buttons above it.
    kit.Box(locked, "Panel", kCentre, {0, 0}, kActionButtonSize, kPanel, 65);
    kit.IconImage(locked, Icon::Lock, kCentre, {-150, 0}, 58, Color::White().WithAlpha(0.85f));
    kit.Label(locked, "Label", kCentre, {34, 0}, {300, 60}, "NEED MORE COINS",
              {.size = 34, .color = Color::White().WithAlpha(0.85f), .outline = 2});

    ButtonParts select =
        kit.Button(lower, "SelectBtn", {0.5f, 0}, {0, kActionButtonY}, kActionButtonSize, kGreen,
                   65, ButtonHandler(scroller, &CharacterScroller::SelectBtn));
    // The icon spans -165 to -95 and the label box -90 to 170, so they stay 5 units apart.
    kit.IconImage(select.content, Icon::Check, kCentre, {-130, 0}, 70);
    kit.Label(select.content, "Label", kCentre, {40, 0}, {260, 90}, "SELECT",
              {.size = 60, .outline = 4});
    scroller.selectButon = &select.button;

    ButtonParts unlock =
        kit.Button(lower, "UnlockBtn", {0.5f, 0}, {0, kActionButtonY}, kActionButtonSize, kOrange,
                   65, ButtonHandler(scroller, &CharacterScroller::UnlockBtn));
    kit.IconImage(unlock.content, Icon::Lock, kCentre, {-130, 0}, 66);
    kit.Label(unlock.content, "Label", kCentre, {40, 0}, {260, 90}, "UNLOCK",
              {.size = 60, .outline = 4});
    scroller.unlockButton = &unlock.button;
    // Unlock lies over select in the same place, so only one may be active; the screen starts with
    // select.
    unlock.root.SetActive(false);

    WorldLabels(scene, scroller);
    root.SetActive(true);
    return root;
}

}  // namespace lr
