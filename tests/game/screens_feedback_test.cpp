// What a run shows beyond the numbers: the pickup popup and counter bounce, the heal by the
// health bar, the flash of a hit.

#include "player/player_controller.h"
#include "screens/run_feedback_controller.h"
#include "screens/steer_hint_controller.h"
#include "screens_scene.h"

namespace lr {
namespace {

using screens_test::ScreensScene;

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
    EXPECT_GT(Feedback().coinsPanel->LocalScale().x, 1.05f);
    Seconds(RunFeedbackController::kPopupSeconds);
    EXPECT_FALSE(Shown(Feedback().coinPopupTxt));
    EXPECT_FLOAT_EQ(Feedback().coinsPanel->LocalScale().x, 1.0f);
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
    auto hint = [&] { return Shown(scene().FindComponent<SteerHintController>()->hintUI); };
    EXPECT_FALSE(hint()) << "not on the home screen";
    Tap("PlayBtn");
    Frames(2);
    EXPECT_TRUE(hint());
    Seconds(2);
    EXPECT_TRUE(hint()) << "it waits for the player";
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

    GameManager::isRestart = false;
    Start();
    Tap("PlayBtn");
    Frames(2);
    EXPECT_FALSE(hint());
}

}  // namespace
}  // namespace lr
