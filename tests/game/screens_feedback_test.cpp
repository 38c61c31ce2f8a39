// What a run shows beyond the numbers: the pickup popup and counter bounce, the heal by the
// health bar, the flash of a hit.

#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "screens/run_feedback_controller.h"
#include "screens/steer_hint_controller.h"
#include "screens_scene.h"

namespace lr {
namespace {

using screens_test::ScreensScene;

// Plays runs on the shared screens fixture and reads back what a player would see: whether an
// object is shown, its text, its scale and its rectangle in the window. Input goes in by tapping
// PlayBtn, adding coins through the services, raising the car's health event or feeding a key;
// frames are then stepped so the feedback can play out. Feedback() looks the controller up on each
// call, so no test keeps one from before a new Start. GameManager::isRestart is static and
// outlives a Start, so tests that start again clear it first.
class ScreensFeedback : public ScreensScene {
  protected:
    RunFeedbackController& Feedback() { return *scene().FindComponent<RunFeedbackController>(); }
};

TEST_F(ScreensFeedback, CoinPickupFloatsItsAmountAndBouncesTheCounter) {
    Start();
    Tap("PlayBtn");
    Services().coins->AddCoins(10);
    Frames(3);
    ASSERT_TRUE(Shown(Feedback().coinPopupTxt));
    EXPECT_EQ(Feedback().coinPopupTxt->text, "+10");
    // Three frames in, the bounce is still under way, so the scale is held against a bound above 1
    // and not an exact value.
    EXPECT_GT(Feedback().coinsPanel->LocalScale().x, 1.05f);
    // The three frames above have already used part of the popup's time, so a further full
    // kPopupSeconds ends after it.
    Seconds(RunFeedbackController::kPopupSeconds);
    EXPECT_FALSE(Shown(Feedback().coinPopupTxt));
    EXPECT_FLOAT_EQ(Feedback().coinsPanel->LocalScale().x, 1.0f);
}

/// The texts shown under `object`, but `skip`.
void CollectTexts(const SceneObject& object, const SceneObject* skip, std::vector<UiText*>& out) {
    // Returning here drops the whole branch, so texts below a hidden object or below skip are left
    // out as well.
    if (!object.ActiveInHierarchy() || &object == skip) return;
    if (UiText* text = object.GetComponent<UiText>()) out.push_back(text);
    for (const SceneObject* child : object.Children()) CollectTexts(*child, skip, out);
}

// The comparisons are strict, so boxes that only touch do not overlap: with x from 0 to 10 and
// from 10 to 20, 10 < 10 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The floating amount crosses no other word of the HUD on its way (it passed over the speed
// readout), in any window and through the counter's bounce.
TEST_F(ScreensFeedback, CoinPopupKeepsClearOfTheHudTexts) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        GameManager::isRestart = false;
        engine().SetScreenSize(size);
        Start();
        Tap("PlayBtn");
        Frames(1);
        Services().coins->AddCoins(100);
        const SceneObject& popup = Feedback().coinPopupTxt->Object();
        const SceneObject& hud = *UI()->hud->gameplayUI;
        int shownFrames = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            if (!popup.ActiveInHierarchy()) continue;
            ++shownFrames;
            Rect box = popup.GetComponent<UiRect>()->ScreenRect();
            EXPECT_GE(box.min.y, 0) << "frame " << frame;
            EXPECT_LE(box.max.x, size.x) << "frame " << frame;
            std::vector<UiText*> texts;
            CollectTexts(hud, &popup, texts);
            // Without enough texts to compare, the loop below would pass while checking nothing.
            ASSERT_GT(texts.size(), 3u);
            for (UiText* text : texts)
                EXPECT_FALSE(Overlap(box, text->Object().GetComponent<UiRect>()->ScreenRect()))
                    << text->Object().Name() << " at frame " << frame;
        }
        // Frames with the popup hidden are skipped above, so this proves that more than half of
        // the 60 were really checked.
        EXPECT_GT(shownFrames, 30);
    }
}

TEST_F(ScreensFeedback, HitFlashesAndHealShowsItsAmountByTheBar) {
    Start();
    Tap("PlayBtn");
    PlayerController::HealthBarChanged.Raise(30.0f, 30.0f);  // the car fills its health
    Frames(1);
    EXPECT_FALSE(Shown(Feedback().damageFlash));
    EXPECT_FALSE(Shown(Feedback().healPopupTxt));

    PlayerController::HealthBarChanged.Raise(30.0f, 22.0f);
    Frames(1);
    EXPECT_TRUE(Shown(Feedback().damageFlash));
    EXPECT_FALSE(Shown(Feedback().healPopupTxt));
    // The popup's amount is the difference between two successive events, 27.5 - 22 = 5.5, and not
    // the new health.
    PlayerController::HealthBarChanged.Raise(30.0f, 27.5f);
    Frames(1);
    ASSERT_TRUE(Shown(Feedback().healPopupTxt));
    EXPECT_EQ(Feedback().healPopupTxt->text, "+5.5");
    Seconds(1.0f);
    EXPECT_FALSE(Shown(Feedback().damageFlash));
    EXPECT_FALSE(Shown(Feedback().healPopupTxt));
}

TEST_F(ScreensFeedback, SteerHintShowsOnTheFirstRunUntilTheFirstSteerAndNeverAgain) {
    Start();
    // The controller is looked up at each call, so the same lambda still works after the second
    // Start below.
    auto hint = [&] { return Shown(scene().FindComponent<SteerHintController>()->hintUI); };
    EXPECT_FALSE(hint()) << "not on the home screen";
    Tap("PlayBtn");
    Frames(2);
    EXPECT_TRUE(hint());
    Seconds(2);
    EXPECT_TRUE(hint()) << "it waits for the player";
    // Pausing only hides the hint and does not use it up: it is back one frame after the pause
    // ends.
    engine().SetPaused(true);
    Frames(1);
    EXPECT_FALSE(hint()) << "the pause panel stands alone";
    engine().SetPaused(false);
    Frames(1);
    EXPECT_TRUE(hint());
    engine().GetInput().FeedKey(Key::Left, true);
    Frames(2);
    engine().GetInput().FeedKey(Key::Left, false);
    EXPECT_FALSE(hint());
    EXPECT_EQ(store().GetInt(SteerHintController::kShownKey), 1);

    // The stored flag has to outlast this new Start; clearing isRestart makes it a fresh start
    // with PlayBtn to tap, and not a restart.
    GameManager::isRestart = false;
    Start();
    Tap("PlayBtn");
    Frames(2);
    EXPECT_FALSE(hint());
}

// A wide window shows the portrait canvas at its height; the hint grows there so its words
// stand nearer their height on a phone held upright (they were 0.56 of it).
TEST_F(ScreensFeedback, SteerHintStaysReadableInAWideWindow) {
    auto titleHeight = [&](Vec2 size) {
        engine().SetScreenSize(size);
        GameManager::isRestart = false;
        Start();
        Tap("PlayBtn");
        Frames(2);
        SceneObject* pill = scene().FindComponent<SteerHintController>()->hintUI.Get();
        // An ASSERT returns void and cannot stand in a lambda that returns a float, hence the
        // EXPECT followed by a return of 0.
        EXPECT_TRUE(pill && pill->ActiveInHierarchy());
        if (!pill) return 0.0f;
        Rect box = pill->FindChild("Title")->GetComponent<UiRect>()->ScreenRect();
        EXPECT_GE(box.min.x, 0);
        EXPECT_LE(box.max.x, size.x);
        return box.Height();
    };
    const float upright = titleHeight({720, 1280});
    // Scaling by height alone gives 720 / 1280 = 0.5625 of the upright size, which fails this
    // bound, so the hint must grow by itself.
    EXPECT_GT(titleHeight({1280, 720}), upright * 0.65f);
}

}  // namespace
}  // namespace lr
