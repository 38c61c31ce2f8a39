// The car carousel scene: layout, drag, snap, spin, the price and buttons per car, unlocking
// and selecting, a frozen clock and an empty catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_3d.h"
#include "player/player_controller.h"
#include "screens/character_scroller.h"
#include "services/character_info.h"
#include "shop_scene.h"

namespace lr {
namespace {

class CarCarousel : public shop_test::ShopScene {
  protected:
    /// Builds the carousel; `prepare` runs before its first frame (tuning, catalogue edits).
    template <class Prepare>
    void Open(int coins, Prepare prepare) {
        store().SetInt(CoinManager::PPK_COINS, coins);
        Load("Character");
        Coins().Reset();
        ASSERT_NE(Scroller(), nullptr);
        prepare(*Scroller());
        Frames(1);
    }
    void Open(int coins = 0) {
        Open(coins, [](CharacterScroller&) {});
    }
    CharacterScroller* Scroller() { return scene().FindComponent<CharacterScroller>(); }
    CharacterInfo& Current() { return *Scroller()->currentCharacter; }
    float X(int i) { return Scroller()->listCharacter[i]->Object().Position().x; }
    float Yaw(CharacterInfo& car) { return car.Object().LocalEulerAngles().y; }
    /// Presses at `x` (window pixels, mid-height), runs the frame, holds there for `frames`.
    void Press(float x, int frames = 0) {
        engine().GetInput().FeedPointerDown({x, 640});
        Frames(1 + frames);
    }
    void MoveTo(float x, int frames = 1) {
        engine().GetInput().FeedPointerMove({x, 640});
        Frames(frames);
    }
    void Release() {
        engine().GetInput().FeedPointerUp(engine().GetInput().PointerPosition());
        Frames(1);
    }
    bool PriceShown() { return Scroller()->characterPriceUI->ActiveInHierarchy(); }
};

TEST_F(CarCarousel, LaysOutEveryCarWithTheSelectedOneInTheCentre) {
    Open(0, [](CharacterScroller& s) { s.spaceBetweenCharacters = 10; });
    CharacterScroller& s = *Scroller();
    ASSERT_EQ(static_cast<int>(s.listCharacter.size()), Catalogue().Count());
    EXPECT_EQ(Current().characterSequenceNumber, 0);
    for (int i = 0; i < Catalogue().Count(); ++i) {
        EXPECT_FLOAT_EQ(X(i), 10.0f * i) << i;
        EXPECT_EQ(s.listCharacter[i]->characterSequenceNumber, i);
        // Locked cars wear the locked tint, the free starter its own colours.
        Color tint = s.listCharacter[i]->Object().GetComponent<Renderer>()->GetMaterial().color;
        EXPECT_EQ(tint, i == 0 ? s.unlockColor : s.lockedColor) << i;
    }
}

TEST_F(CarCarousel, AStoredSelectionPastTheEndStartsOnTheLastCar) {
    store().SetInt(CharacterManager::Selected_Character_Key, 7);
    Open(0, [this](CharacterScroller& s) {
        Catalogue().characters.resize(5);
        s.spaceBetweenCharacters = 10;
    });
    ASSERT_EQ(Scroller()->listCharacter.size(), 5u);
    EXPECT_EQ(Current().characterSequenceNumber, 4);
    EXPECT_FLOAT_EQ(X(4), 0);
    EXPECT_FLOAT_EQ(X(3), -10);
}

TEST_F(CarCarousel, ADragStepFollowsTheFingerSpeed) {
    Open();
    float before = X(0);
    // 40 pixels to the left, sampled 0.1 s after the press: -(40 / 0.1 / 10) * 0.25 / 60.
    Press(400, 5);
    MoveTo(360);
    EXPECT_NEAR(X(0) - before, -1.0f / 6.0f, 1e-4f);
    EXPECT_TRUE(Scroller()->isMoving);
    for (size_t i = 1; i < Scroller()->listCharacter.size(); ++i)
        EXPECT_NEAR(X(static_cast<int>(i)) - X(0), 6.0f * i, 1e-4f);

    // To the right the row follows the finger the other way.
    float at = X(0);
    MoveTo(400, 1);
    EXPECT_GT(X(0), at);
}

TEST_F(CarCarousel, ATouchBelowTheThresholdNeitherMovesNorSnaps) {
    Open();
    ClearSounds();
    Press(400);
    for (float x : {401.0f, 403.0f, 404.5f, 402.0f}) MoveTo(x);
    Release();
    Frames(30);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FALSE(Scroller()->isMoving);
    EXPECT_EQ(Plays("tick"), 0);
}

TEST_F(CarCarousel, ASnapLandsExactlyInTheCentreInSnappingTime) {
    for (float distance : {0.5f, 4.9f, -2.5f}) {
        SCOPED_TRACE(distance);
        Open();
        CharacterScroller& s = *Scroller();
        for (auto& car : s.listCharacter) car->Object().Translate({distance, 0, 0});
        ClearSounds();
        s.StartRoutine(s.SnappingAndRotating(-distance));
        EXPECT_EQ(Plays("tick"), 1);
        Frames(static_cast<int>(0.25f * 60));
        EXPECT_GT(std::fabs(X(0)), 0.01f * std::fabs(distance));
        Frames(4);
        EXPECT_FLOAT_EQ(X(0), 0);
        EXPECT_FLOAT_EQ(X(1), 6);
    }
}

TEST_F(CarCarousel, ReleasingADragSnapsTheNearestCarAndOffersIt) {
    Open(10000);
    ClearSounds();
    // 200 pixels to the left move the row 5 units: the second car (6 units out) is nearest.
    Press(500);
    for (int i = 1; i <= 10; ++i) MoveTo(500 - 20.0f * i);
    Release();
    EXPECT_EQ(Current().characterSequenceNumber, 1);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(1), 0);
    EXPECT_EQ(Plays("tick"), 1);
    EXPECT_TRUE(Shown("UnlockBtn"));
    EXPECT_FALSE(Shown("SelectBtn"));
    // The new car spins once it has landed.
    float yaw = Yaw(Current());
    Frames(30);
    EXPECT_NE(Yaw(Current()), yaw);
}

TEST_F(CarCarousel, ArrowKeysStepToTheNeighbouringCar) {
    Open(10000);
    auto press = [this](Key key) {
        engine().GetInput().FeedKey(key, true);
        Frames(1);
        engine().GetInput().FeedKey(key, false);
        Seconds(0.3f);
    };
    press(Key::Left);  // already the first car: nothing moves
    EXPECT_EQ(Current().characterSequenceNumber, 0);
    EXPECT_FLOAT_EQ(X(0), 0);
    press(Key::Right);
    press(Key::Right);
    EXPECT_EQ(Current().characterSequenceNumber, 2);
    EXPECT_FLOAT_EQ(X(2), 0);
    EXPECT_TRUE(Shown("UnlockBtn"));
    press(Key::Left);
    EXPECT_EQ(Current().characterSequenceNumber, 1);
    EXPECT_FLOAT_EQ(X(1), 0);
}

TEST_F(CarCarousel, TheCentredCarSpinsAndTurnsBackWhenDragged) {
    Open(0, [](CharacterScroller& s) { s.originalAngles = {0, 0, 0}; });
    CharacterScroller& s = *Scroller();
    EXPECT_TRUE(s.isCurrentCharRotating);
    Seconds(1.0f);
    EXPECT_NEAR(Yaw(Current()), 50.0f, 2.0f);

    // From a yaw of 270 the car turns back through 270 degrees in 1.5 s.
    s.StopRotateCurrentCharacter(false);
    Current().Object().SetLocalEulerAngles({0, 270, 0});
    s.StopRotateCurrentCharacter(true);
    EXPECT_FALSE(s.isCurrentCharRotating);
    Frames(45);
    EXPECT_NEAR(Yaw(Current()), 135.0f, 4.0f);
    Frames(47);
    EXPECT_NEAR(std::fmod(Yaw(Current()) + 1.0f, 360.0f), 1.0f, 0.01f);
}

TEST_F(CarCarousel, PriceAndButtonsFollowTheCentredCar) {
    struct Case {
        const char* what;
        int selected;
        bool unlocked;
        int coins;
        bool price, select, unlock;
    };
    // The catalogue's second car costs 250.
    const Case cases[] = {
        {"free car", 0, false, 0, false, true, false},
        {"locked, short of coins", 1, false, 249, true, false, false},
        {"locked, affordable", 1, false, 250, true, false, true},
        {"bought earlier", 1, true, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().SetInt(CharacterManager::Selected_Character_Key, c.selected);
        store().SetInt("BLAZE", c.unlocked ? 1 : 0);
        Open(c.coins);
        Frames(1);
        EXPECT_EQ(PriceShown(), c.price);
        if (c.price) {
            EXPECT_EQ(Scroller()->characterPriceTxt->text, "250");
        }
        EXPECT_EQ(Shown("SelectBtn"), c.select);
        EXPECT_EQ(Shown("UnlockBtn"), c.unlock);
        if (!c.unlocked && c.selected != 0) {
            EXPECT_EQ(Scroller()->unlockButton->interactable, c.unlock);
        }
        EXPECT_EQ(Scroller()->totalCoinsTxt->text, std::to_string(c.coins));
    }
}

TEST_F(CarCarousel, UnlockingBuysTheCarAndOffersToSelectIt) {
    store().SetInt(CharacterManager::Selected_Character_Key, 1);
    Open(300);
    ClearSounds();
    Tap("UnlockBtn");
    EXPECT_EQ(Coins().Coins(), 50);
    EXPECT_EQ(store().GetInt("BLAZE", 0), 1);
    EXPECT_EQ(Current().Object().GetComponent<Renderer>()->GetMaterial().color,
              Scroller()->unlockColor);
    EXPECT_FALSE(Shown("UnlockBtn"));
    EXPECT_TRUE(Shown("SelectBtn"));
    EXPECT_EQ(Plays("unlock"), 1);
    EXPECT_EQ(Plays("coin"), 1);
}

TEST_F(CarCarousel, UnlockRefusesAShortBalance) {
    store().SetInt(CharacterManager::Selected_Character_Key, 1);
    Open(249);
    Scroller()->UnlockBtn();
    Frames(1);
    EXPECT_EQ(Coins().Coins(), 249);
    EXPECT_FALSE(Current().IsUnlocked());
    EXPECT_EQ(Current().Object().GetComponent<Renderer>()->GetMaterial().color,
              Scroller()->lockedColor);
    EXPECT_FALSE(Shown("SelectBtn"));
}

TEST_F(CarCarousel, SelectingStoresTheCarAndTheNextRunDrivesIt) {
    store().SetInt(CharacterManager::Selected_Character_Key, 2);
    store().SetInt("COMET", 1);
    Open();
    ClearSounds();
    Tap("SelectBtn");
    EXPECT_EQ(store().GetInt(CharacterManager::Selected_Character_Key, -1), 2);
    EXPECT_EQ(Plays("button"), 2);
    EXPECT_EQ(scene().Name(), "Gameplay");
    Frames(2);
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Object().GetComponent<MeshHolder>()->SharedMesh(),
              Catalogue().Character(2)->GetComponent<MeshHolder>()->SharedMesh());
}

TEST_F(CarCarousel, AFrozenClockSkipsTheDragStep) {
    Open();
    Press(400);
    engine().GetInput().FeedPointerMove({340, 640});
    engine().Frame(0.0f);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_TRUE(std::isfinite(X(1)));
    // Once the clock runs again the distance still counts.
    Frames(1);
    EXPECT_LT(X(0), 0);
}

TEST_F(CarCarousel, AnEmptyCatalogueShowsNoCarAndNoButton) {
    Open(1000, [this](CharacterScroller&) { Catalogue().characters.clear(); });
    CharacterScroller& s = *Scroller();
    EXPECT_TRUE(s.listCharacter.empty());
    EXPECT_FALSE(s.currentCharacter);
    Press(500);
    MoveTo(300);
    Release();
    Frames(30);
    EXPECT_FALSE(Shown("SelectBtn"));
    EXPECT_FALSE(Shown("UnlockBtn"));
    EXPECT_FALSE(PriceShown());
    s.UnlockBtn();
    EXPECT_EQ(Coins().Coins(), 1000);
    Tap("BackBtn");
    EXPECT_EQ(scene().Name(), "Gameplay");
}

// Where a phone shows the car on show: its name a little under the screen's title (the name is
// a world label, so the camera decides where it lands) and the whole car inside the width,
// above the swipe hint. Upright the car spans most of the width; on its side it fills the
// height between the title and the buttons instead of standing small under a gap. On a phone
// taller than 9:16 the car grows and stands lower into the extra height.
TEST_F(CarCarousel, OnEveryPhoneTheNameStandsUnderTheTitleAndTheCarFillsItsRoom) {
    engine().SetScreenSize({1280, 720});
    Open();
    Camera& camera = *Camera::Main(scene());
    SceneObject* title = scene().Find("CharacterScreens")->FindChild("Title");
    ASSERT_NE(title, nullptr);
    SceneObject* hint = scene().Find("SwipeHint");
    ASSERT_NE(hint, nullptr);

    for (Vec2 size :
         {Vec2{720, 1280}, Vec2{1080, 1920}, Vec2{1080, 2160}, Vec2{1080, 2400}, Vec2{1080, 2520},
          Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        engine().SetScreenSize(size);
        Frames(1);
        const bool wide = size.x > size.y;
        const float unit = wide ? size.y / 1280 : size.x / 720;  // pixels per canvas unit
        const float titleBottom = title->GetComponent<UiRect>()->ScreenRect().max.y;
        Text3D& name = *Scroller()->characterNameTxt;
        const Vec3 at = name.Object().Position();
        const float nameTop = camera.WorldToScreenPoint(at + Vec3(0, name.fontSize * 0.5f, 0)).y;
        const float nameCentre = camera.WorldToScreenPoint(at).y;
        EXPECT_GT(nameTop, titleBottom);
        const float hintTop = hint->GetComponent<UiRect>()->ScreenRect().min.y;
        const float room = hintTop - titleBottom;
        EXPECT_LT(nameCentre - titleBottom, std::max(110 * unit, room * 0.2f));

        SceneObject& car = Current().Object();
        const Mat4& toWorld = car.LocalToWorld();
        float left = size.x, right = 0, top = size.y, bottom = 0;
        for (Vec3 p : car.GetComponent<MeshHolder>()->SharedMesh()->positions) {
            Vec2 onScreen = camera.WorldToScreenPoint(toWorld.TransformPoint(p));
            left = std::min(left, onScreen.x);
            right = std::max(right, onScreen.x);
            top = std::min(top, onScreen.y);
            bottom = std::max(bottom, onScreen.y);
        }
        EXPECT_GT(left, 0);
        EXPECT_LT(right, size.x);
        EXPECT_LT(bottom, hintTop);
        const float nameBottom = camera.WorldToScreenPoint(at - Vec3(0, name.fontSize * 0.5f, 0)).y;
        EXPECT_LT(nameBottom, top) << "the name stands over the car, not on it";
        // Still the picture's subject.
        if (wide) {
            EXPECT_GT(bottom - top, size.y * 0.2f);
        } else {
            EXPECT_GT(right - left, size.x * 0.6f);
            // On a tall phone as on a short one the car reaches past the middle of the room
            // between the title and the hint, instead of standing over empty floor.
            EXPECT_GT(bottom - titleBottom, room * 0.52f);
        }
    }
}

}  // namespace
}  // namespace lr
