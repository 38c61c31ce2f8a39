// The upgrade shop scene: prices rebuilt from the levels, affordability, purchases and the
// cover dip, blocked purchases, saturating prices and the way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "ads/banner_space.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/data_controller.h"
#include "screens/upgrade_controller.h"
#include "shop_scene.h"

namespace lr {
namespace {

// Runs the upgrade shop scene and checks its prices, labels, buttons, purchases and layout. A test
// usually calls Open, which stores levels and a balance, loads the scene and runs a frame; it then
// taps a button or calls the controller's handler directly. Results are read back from the labels,
// the coin service, the stored levels and the recorded sounds. A price starts at its base and
// doubles with each level until it reaches kIntMax, which also serves as the largest balance. The
// last tests cover leaving the shops, entering them from the menu and keeping their buttons clear
// of the ad banner.
constexpr int kIntMax = std::numeric_limits<int>::max();

class UpgradeShop : public shop_test::ShopScene {
  protected:
    /// Opens the shop with these stored levels and balance and runs its first frame.
    void Open(int healthLevel, int healingLevel, int coins) {
        // Levels and balance go into the store before the load, so the scene starts up with them
        // already in place.
        store().SetInt(DataController::Health_Level_PPK, healthLevel);
        store().SetInt(DataController::Healing_Level_PPK, healingLevel);
        store().SetInt(CoinManager::PPK_COINS, coins);
        Load("Upgrade");
        // The balance is read at the coin service's first frame; a reopened shop reads it again.
        Coins().Reset();
        Frames(1);
        // A fatal assertion returns from the function it stands in, which is why Open returns
        // void.
        ASSERT_NE(Shop(), nullptr);
    }
    // Looked up on each call because every Open loads the scene again; fetch the controller anew
    // after an Open rather than keeping an earlier reference.
    UpgradeController* Shop() { return scene().FindComponent<UpgradeController>(); }
    static std::string Text(const Handle<UiText>& label) { return label->text; }
};

TEST_F(UpgradeShop, FreshInstallSellsBothLevelsAtTheBasePrice) {
    // Nothing is stored first, so this sees the defaults: both levels at 1 and both prices at the
    // base of 100.
    Load("Upgrade");
    Frames(1);
    UpgradeController& shop = *Shop();
    EXPECT_EQ(Text(shop.healthPriceTxt), "100");
    EXPECT_EQ(Text(shop.healingPriceTxt), "100");
    EXPECT_EQ(Text(shop.healthLevelTxt), "LEVEL : 1");
    EXPECT_EQ(Text(shop.healingLevelTxt), "LEVEL : 1");
    EXPECT_EQ(Text(shop.totalCoinsTxt), std::to_string(Coins().Coins()));
}

TEST_F(UpgradeShop, TheStatsLineShowsWhatTheLevelsGiveWithoutFloatNoise) {
    struct Case {
        int healthLevel, healingLevel;
        const char* text;
    };
    // Health is 30 plus 1.4 for each level above 1, so level 10 gives 30 + 9 * 1.4 = 42.6. Healing
    // is 5 plus 0.5 for each level above 1, so level 50 gives 5 + 49 * 0.5 = 29.5. Whole values
    // are shown without decimals.
    const Case cases[] = {{1, 1, "MAX HEALTH 30    HEAL +5"},
                          {10, 2, "MAX HEALTH 42.6    HEAL +5.5"},
                          {50, 50, "MAX HEALTH 98.6    HEAL +29.5"}};
    for (const Case& c : cases) {
        Open(c.healthLevel, c.healingLevel, 0);
        EXPECT_EQ(Text(Shop()->statsTxt), c.text);
    }
}

TEST_F(UpgradeShop, PricesAreRebuiltFromTheStoredLevels) {
    Open(4, 2, 0);
    // Three doublings from level 1 to 4: 100 * 2 * 2 * 2 = 800. Healing at level 2 has doubled
    // once, to 200.
    EXPECT_EQ(Shop()->coinToUpgradeHealth, 800);
    EXPECT_EQ(Text(Shop()->healthPriceTxt), "800");
    EXPECT_EQ(Text(Shop()->healingPriceTxt), "200");
    EXPECT_EQ(Text(Shop()->healthLevelTxt), "LEVEL : 4");
}

TEST_F(UpgradeShop, OnlyTheBalanceDisablesABuyButton) {
    struct Case {
        int coins;
        int healthLevel;
        bool healthAffordable;
        bool healingAffordable;  // healing at level 2: 200
    };
    // Pairs on each side of a price: a balance equal to the price is enough, one coin less is not.
    // Health costs 100 at level 1 and 400 at level 3, so 399 coins still buy healing at 200. At
    // level 50 the price is capped at kIntMax, which the balance just meets.
    const Case cases[] = {{100, 1, true, false},
                          {99, 1, false, false},
                          {200, 1, true, true},
                          {199, 1, true, false},
                          {400, 3, true, true},
                          {399, 3, false, true},
                          // The limit does not disable the button.
                          {kIntMax, 50, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coins << " coins, health level " << c.healthLevel);
        Open(c.healthLevel, 2, c.coins);
        UpgradeController& shop = *Shop();
        EXPECT_EQ(shop.upgradeHealthBtn->interactable, c.healthAffordable);
        EXPECT_EQ(shop.upgradeHealingBtn->interactable, c.healingAffordable);
        Color health = c.healthAffordable ? shop.healthNormalColor : shop.healthDisableColor;
        // The healing card takes its colours from the turningSpeed fields.
        Color healing =
            c.healingAffordable ? shop.turningSpeedNormalColor : shop.turningSpeedDisableColor;
        EXPECT_EQ(shop.healthCoverImg->color, health);
        EXPECT_EQ(shop.upgradeHealthButtonImg->color, health);
        EXPECT_EQ(shop.healingCoverImg->color, healing);
        EXPECT_EQ(shop.upgradeHealingButtonImg->color, healing);
    }
}

TEST_F(UpgradeShop, OneCoinShortDisablesTheButtonOnTheNextFrame) {
    Open(1, 1, 100);
    ASSERT_TRUE(Shop()->upgradeHealthBtn->interactable);
    // Takes the coin through the service, not through a purchase, so the shop has to notice the
    // new balance by itself during the next frame.
    Coins().RemoveCoins(1);
    Frames(1);
    EXPECT_FALSE(Shop()->upgradeHealthBtn->interactable);
    EXPECT_EQ(Shop()->healthCoverImg->color, Shop()->healthDisableColor);
}

TEST_F(UpgradeShop, BuyingHealthAtLevelThreeDoublesThePriceAndDipsTheCover) {
    Open(3, 1, 1000);
    UpgradeController& shop = *Shop();
    // Read before the tap, because the dip moves the cover from the click on.
    float restY = shop.healthCoverTrans->anchoredPosition.y;
    ClearSounds();
    Tap("UpgradeHealthBtn");
    // Level 3 costs 400, so 1000 - 400 = 600. The balance is checked in the service and in the
    // store, since both must change with the purchase.
    EXPECT_EQ(Coins().Coins(), 600);
    EXPECT_EQ(store().GetInt(CoinManager::PPK_COINS, 0), 600);
    EXPECT_EQ(DataController::Get_Health_Level(), 4);
    EXPECT_EQ(DataController::Get_Healing_Level(), 1);
    EXPECT_EQ(Text(shop.healthLevelTxt), "LEVEL : 4");
    EXPECT_EQ(Text(shop.healthPriceTxt), "800");
    // The two upgrades are priced separately: buying health leaves healing at its base price.
    EXPECT_EQ(Text(shop.healingPriceTxt), "100");
    EXPECT_EQ(Plays("unlock"), 1);
    EXPECT_EQ(Plays("coin"), 1);
    EXPECT_EQ(Text(shop.statsTxt), "MAX HEALTH 34.2    HEAL +5");

    // The click came in the second frame of the tap; the dip has been running since then.
    float lowest = shop.healthCoverTrans->anchoredPosition.y;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        lowest = std::min(lowest, shop.healthCoverTrans->anchoredPosition.y);
    }
    EXPECT_FLOAT_EQ(lowest, UpgradeController::kCoverDipY);
    EXPECT_FLOAT_EQ(shop.healthCoverTrans->anchoredPosition.y, restY);
    // The flag that blocks purchases is cleared again by the time the cover is back.
    EXPECT_FALSE(shop.isClicking);
    EXPECT_FLOAT_EQ(shop.healingCoverTrans->anchoredPosition.y, restY);
}

TEST_F(UpgradeShop, BlockedPurchasesOnlyPlayTheUnlockSound) {
    struct Case {
        const char* what;
        int healthLevel;
        int coins;
        bool duringDip;
    };
    // Each case leaves one reason to refuse. At level 50 the balance covers the capped price, so
    // only the level limit can block; with 99 coins only the price of 100 can.
    const Case cases[] = {{"a second press during the dip", 1, 1000, true},
                          {"a press at level 50", 50, kIntMax, false},
                          {"a press the balance does not cover", 1, 99, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.healthLevel, 1, c.coins);
        UpgradeController& shop = *Shop();
        if (c.duringDip) {
            // Buys a level and starts the dip. The handlers are called directly and no frame runs
            // in between, so the dip cannot end before the presses below.
            shop.UpgradeHealthBtn();
            ASSERT_TRUE(shop.isClicking);
        }
        // Taken after the first purchase, so in the dip case the values to keep are 900 coins,
        // level 2 and a price of 200.
        int coins = Coins().Coins();
        int level = DataController::Get_Health_Level();
        int price = shop.coinToUpgradeHealth;
        ClearSounds();
        // Calling the handler skips the button's interactable state, so the handler itself has to
        // refuse a purchase the balance does not cover.
        shop.UpgradeHealthBtn();
        // The healing upgrade is blocked by the same dip.
        if (c.duringDip) shop.UpgradeTurningSpeedBtn();
        // Each refused press still plays the unlock sound: two presses in the dip case, one
        // otherwise.
        EXPECT_EQ(Plays("unlock"), c.duringDip ? 2 : 1);
        EXPECT_EQ(Plays("coin"), 0);
        EXPECT_EQ(Coins().Coins(), coins);
        EXPECT_EQ(DataController::Get_Health_Level(), level);
        EXPECT_EQ(DataController::Get_Healing_Level(), 1);
        EXPECT_EQ(shop.coinToUpgradeHealth, price);
        EXPECT_GE(Coins().Coins(), 0);
    }
}

TEST_F(UpgradeShop, PricesSaturateInsteadOfWrapping) {
    struct Case {
        int base, level, price;
    };
    // 100 doubled 24 times is 1677721600, which still fits in an int; the next doubling,
    // 3355443200, does not and is capped. From base 1, level 31 gives 2^30 and level 32 would be
    // 2^31, one more than kIntMax. Level 0 costs the same as level 1, and a huge level must also
    // end at the cap.
    const Case cases[] = {{100, 1, 100},      {100, 3, 400},      {100, 25, 1677721600},
                          {100, 26, kIntMax}, {100, 50, kIntMax}, {1, 31, 1 << 30},
                          {1, 32, kIntMax},   {100, 0, 100},      {100, 1000000, kIntMax}};
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeController::PriceAtLevel(c.base, c.level), c.price)
            << c.base << " at level " << c.level;
    EXPECT_EQ(UpgradeController::DoubledPrice(kIntMax), kIntMax);

    // In the shop: level 26 shows the capped price, and buying at that price keeps it capped.
    Open(26, 1, kIntMax);
    EXPECT_EQ(Text(Shop()->healthPriceTxt), std::to_string(kIntMax));
    Shop()->UpgradeHealthBtn();
    EXPECT_EQ(Coins().Coins(), 0);
    EXPECT_EQ(Shop()->coinToUpgradeHealth, kIntMax);
    EXPECT_EQ(DataController::Get_Health_Level(), 27);
}

TEST_F(UpgradeShop, AWideWindowPutsTheCardsBesideTheCarAndTheyStillSell) {
    // Set before Open, so the scene is laid out for the wide window from its first frame.
    engine().SetScreenSize({1280, 720});
    Open(1, 1, 1000);
    // The card is the parent object of the buy button. The scene is not loaded again in this test,
    // so the reference stays good across the change of window size.
    UiRect& card =
        *FindActiveButton(scene(), "UpgradeHealthBtn")->Object().Parent()->GetComponent<UiRect>();
    Vec3 wideCamera = scene().Find("MainCamera")->Position();
    EXPECT_EQ(card.anchoredPosition, (Vec2{-700, 610}));
    Tap("UpgradeHealthBtn");
    EXPECT_EQ(DataController::Get_Health_Level(), 2);
    // The dip of one card blocks both upgrades, so it has to run out before the healing button is
    // tapped.
    Seconds(0.1f);  // the dip
    Tap("UpgradeTurningSpeedBtn");
    EXPECT_EQ(DataController::Get_Healing_Level(), 2);

    // Turning the window to portrait brings the portrait layout and framing back.
    engine().SetScreenSize({720, 1280});
    // Gives the layout time to follow the new size and also lets the healing dip end, or the next
    // tap would be refused.
    Seconds(0.1f);
    EXPECT_EQ(card.anchoredPosition, (Vec2{-170, 300}));
    EXPECT_NE(scene().Find("MainCamera")->Position(), wideCamera);
    Tap("UpgradeHealthBtn");
    EXPECT_EQ(DataController::Get_Health_Level(), 3);
}

// The car on show stands between the title and the stats line over the cards, its turntable
// whole across the width; on a phone taller than 9:16 it grows and stands lower into the
// extra height (the turntable was cut at both sides there, over a band of empty floor).
TEST_F(UpgradeShop, OnEveryPhoneTheCarStandsBetweenTheTitleAndTheCards) {
    Open(1, 1, 0);
    Camera& camera = *Camera::Main(scene());
    SceneObject* title = scene().Find("UpgradeScreens")->FindChild("Title");
    SceneObject* stats = scene().Find("Stats");
    SceneObject* car = scene().Find("SelectedCar");
    ASSERT_TRUE(title && stats && car);
    // The first size comes again after the landscape one, so the way back from landscape to
    // portrait is checked as well.
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2160}, Vec2{1080, 2400}, Vec2{1080, 2520},
                      Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        engine().SetScreenSize(size);
        Frames(1);
        // Screen y grows downwards: the bottom of the title is its max.y and the top of the stats
        // line its min.y.
        const float titleBottom = title->GetComponent<UiRect>()->ScreenRect().max.y;
        const float statsTop = stats->GetComponent<UiRect>()->ScreenRect().min.y;
        const Mat4& toWorld = car->LocalToWorld();
        // The bounds start inside out, at the opposite edges of the screen, so that projected
        // points can pull them into place.
        float left = size.x, right = 0, top = size.y, bottom = 0;
        // Projects each vertex of the mesh, so the bounds follow the car's visible outline and not
        // a box around it.
        for (Vec3 p : car->GetComponent<MeshHolder>()->SharedMesh()->positions) {
            Vec2 onScreen = camera.WorldToScreenPoint(toWorld.TransformPoint(p));
            left = std::min(left, onScreen.x);
            right = std::max(right, onScreen.x);
            top = std::min(top, onScreen.y);
            bottom = std::max(bottom, onScreen.y);
        }
        const float discFront = camera.WorldToScreenPoint({0, 0, -3.55f}).y;
        EXPECT_GT(top, titleBottom);
        EXPECT_LT(bottom, statsTop);
        EXPECT_GT(left, 0);
        EXPECT_LT(right, size.x);
        // The turntable's front edge comes down near the stats line: no band of bare floor.
        if (size.x < size.y) {
            // Measured as a share of the gap between title and stats line. With the title ending
            // at 200 and the stats line starting at 1000, the edge must lie more than 600 below
            // the title. Landscape is left out, as the cards stand beside the car there.
            EXPECT_GT(discFront - titleBottom, (statsTop - titleBottom) * 0.75f);
        }
    }
}

TEST_F(UpgradeShop, BackReturnsToTheGameplayScene) {
    Open(1, 1, 0);
    // Drops sounds from opening the shop, so the one button sound counted below belongs to the
    // tap.
    ClearSounds();
    Tap("BackBtn");
    EXPECT_EQ(scene().Name(), "Gameplay");
    EXPECT_EQ(Plays("button"), 1);
}

TEST_F(UpgradeShop, ShopButtonsStayAboveTheAdBanner) {
    const struct {
        const char* scene;
        std::vector<const char*> buttons;
    } shops[] = {{"Upgrade", {"UpgradeHealthBtn", "UpgradeTurningSpeedBtn"}},
                 {"Character", {"SelectBtn"}}};
    for (const auto& shop : shops) {
        SCOPED_TRACE(shop.scene);
        Load(shop.scene);
        // The banner is not expected at once; this leaves it time to appear before its height is
        // read.
        Seconds(3.0f);
        // BottomPixels counts up from the lower edge, while screen y runs down from the top, so
        // the banner's top edge is the screen height minus it.
        float bannerTop = 1280 - BannerSpace::BottomPixels();
        // Without a banner the limit would be the screen's lower edge and the button checks would
        // prove little, so the test stops here.
        ASSERT_LT(bannerTop, 1280) << "no banner shown";
        for (const char* name : shop.buttons) {
            UiButton* button = FindActiveButton(scene(), name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_LE(button->ScreenRect().max.y, bannerTop) << name;
        }
    }
}

TEST_F(UpgradeShop, TheBackKeyLeavesEitherShop) {
    for (const char* shop : {"Upgrade", "Character"}) {
        SCOPED_TRACE(shop);
        Load(shop);
        Frames(2);
        engine().GetInput().FeedKey(Key::Escape, true);
        Frames(1);
        // Released again so that the second shop sees a new press and not a key still held down.
        engine().GetInput().FeedKey(Key::Escape, false);
        EXPECT_EQ(scene().Name(), "Gameplay");
    }
}

TEST_F(UpgradeShop, TheMenuOpensEachShopHalfASecondAfterThePress) {
    for (const char* shop : {"Upgrade", "Character"}) {
        SCOPED_TRACE(shop);
        Load("Gameplay");
        Frames(2);
        // One side is made a std::string so that the text is compared; two char pointers would
        // compare by address.
        Tap(std::string(shop == std::string("Upgrade") ? "UpgradeBtn" : "CharacterBtn"));
        // The two waits bracket the delay: at 0.4 s the menu must still be there, and 0.1 s later
        // the shop must be loaded.
        Seconds(0.4f);
        EXPECT_EQ(scene().Name(), "Gameplay");
        Seconds(0.1f);
        EXPECT_EQ(scene().Name(), shop);
    }
}

}  // namespace
}  // namespace lr
