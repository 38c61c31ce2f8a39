// Which panels the screens show at each moment of a run, and how the revive offer ends.

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "screens_scene.h"

namespace lr::screens_test {
namespace {

/// What is shown at one moment: the three panels and the parts of the menu panel.
struct Composition {
    bool hud, revive, menu;
    bool play, title, best, picture, freeCoins, daily, restart, share;
};

class ScreensComposition : public ScreensScene {
  protected:
    Composition Now() {
        UIManager& ui = *UI();
        return {Shown(ui.hud->gameplayUI),      Shown(ui.revive->reviveUI),
                Shown(ui.menu->gameOverUI),     Shown(ui.menu->playBtn),
                Shown(ui.menu->gameNameTxt),    Shown(ui.menu->bestScoreTxt),
                Shown(ui.menu->shareImage),     Shown(ui.menu->freeCoinsBtn),
                Shown(ui.menu->dailyRewardBtn), Shown(ui.menu->restartBtn),
                Shown(ui.menu->shareBtn)};
    }
    void Expect(const Composition& want, const char* moment) {
        Composition got = Now();
        EXPECT_EQ(got.hud, want.hud) << moment << ": HUD";
        EXPECT_EQ(got.revive, want.revive) << moment << ": revive panel";
        EXPECT_EQ(got.menu, want.menu) << moment << ": menu panel";
        if (!want.menu) return;
        EXPECT_EQ(got.play, want.play) << moment << ": play";
        EXPECT_EQ(got.title, want.title) << moment << ": title";
        EXPECT_EQ(got.best, want.best) << moment << ": best score";
        EXPECT_EQ(got.picture, want.picture) << moment << ": screenshot";
        EXPECT_EQ(got.freeCoins, want.freeCoins) << moment << ": free coins";
        EXPECT_EQ(got.daily, want.daily) << moment << ": daily reward";
        EXPECT_EQ(got.restart, want.restart) << moment << ": restart";
        EXPECT_EQ(got.share, want.share) << moment << ": share";
    }
};

//                              hud    revive menu   play   title  best   pict   free   daily
//                              restart share
constexpr Composition kHome{false, false, true,  true,  true, false,
                            false, false, false, false, false};
constexpr Composition kPlaying{true,  false, false, false, false, false,
                               false, false, false, false, false};
constexpr Composition kRevive{true,  true,  false, false, false, false,
                              false, false, false, false, false};
constexpr Composition kGameOver{false, false, true, false, false, true,
                                true,  false, true, true,  true};

TEST_F(ScreensComposition, EachMomentOfARunShowsItsPanels) {
    Start();
    Expect(kHome, "first start");
    EXPECT_EQ(Game()->GameState(), GameState::Prepare);

    Tap("PlayBtn");
    ASSERT_EQ(Game()->GameState(), GameState::Playing);
    Expect(kPlaying, "playing");

    Game()->Revive();
    Frames(10);
    Expect(kPlaying, "just after the death");  // the offer comes 0.5 s later
    Seconds(0.5f);
    Expect(kRevive, "revive");

    Tap("SkipBtn");
    ASSERT_EQ(Game()->GameState(), GameState::GameOver);
    Frames(5);
    EXPECT_TRUE(Shown(UI()->hud->gameplayUI)) << "the game-over screen waits 0.5 s";
    Seconds(0.5f);
    // No ad service: no rewarded video is ready, so no free coins.
    Expect(kGameOver, "game over");
    ASSERT_NE(UI()->menu->shareImage.Get(), nullptr);
    EXPECT_NE(UI()->menu->shareImage->texture, nullptr) << "the crash picture (or its stand-in)";

    Tap("RestartBtn");
    Seconds(0.3f);  // the restart button's delay, then the reload at the frame's end
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GameState(), GameState::Playing) << "a restart plays at once";
    Expect(kPlaying, "after restart");
}

TEST_F(ScreensComposition, ADeathAfterTheReviveGoesStraightToTheGameOverScreen) {
    Start();
    Game()->PlayingGame();
    Game()->GameOver();
    Seconds(0.5f);
    Expect(kGameOver, "game over without a revive offer");
}

TEST_F(ScreensComposition, ReviveCountdownEndsInExactlyOneGameOver) {
    Start();
    Game()->PlayingGame();
    StateLog log;
    Game()->Revive();
    Seconds(0.5f);
    ASSERT_TRUE(Shown(UI()->revive->reviveUI));
    UiImage* cover = UI()->revive->reviveCoverImg.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_GT(cover->fillAmount, 0.95f) << "the cover starts full";

    float previous = cover->fillAmount;
    Seconds(2.0f);
    EXPECT_LT(cover->fillAmount, previous);
    EXPECT_NEAR(cover->fillAmount, 0.5f, 0.05f) << "halfway through the 4 s offer";
    EXPECT_EQ(log.Count(GameState::GameOver), 0);

    Seconds(2.1f);
    EXPECT_FALSE(Shown(UI()->revive->reviveUI));
    EXPECT_EQ(Game()->GameState(), GameState::GameOver);
    EXPECT_FLOAT_EQ(cover->fillAmount, 0.0f);
    Seconds(3.0f);
    EXPECT_EQ(log.Count(GameState::GameOver), 1);
}

TEST_F(ScreensComposition, ReviveOrSkipEndsTheCountdownWithoutASecondGameOver) {
    // Without an ad service the revive button cannot play a video: it ends the offer with a
    // game over instead of leaving the run in Revive.
    for (const char* button : {"SkipBtn", "ReviveBtn"}) {
        SCOPED_TRACE(button);
        GameManager::isRestart = false;
        Start();
        Game()->PlayingGame();
        StateLog log;
        Game()->Revive();
        Seconds(0.5f + 1.0f);
        Tap(button);
        EXPECT_FALSE(Shown(UI()->revive->reviveUI));
        EXPECT_EQ(Game()->GameState(), GameState::GameOver);
        Seconds(5.0f);  // past the end of the countdown
        EXPECT_EQ(log.Count(GameState::GameOver), 1);
        EXPECT_TRUE(Shown(UI()->menu->gameOverUI));
    }
}

TEST_F(ScreensComposition, AGrantedReviveIsNotCutShortByTheCountdown) {
    Start();
    Game()->PlayingGame();
    StateLog log;
    Game()->Revive();
    Seconds(0.5f + 1.0f);
    // What the revive button and a watched video do: the panel goes, then the run continues.
    UI()->revive->reviveUI->SetActive(false);
    Game()->SetContinueGame();
    Seconds(5.0f);
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
    EXPECT_EQ(log.Count(GameState::GameOver), 0);
    EXPECT_TRUE(Shown(UI()->hud->gameplayUI));
}

TEST_F(ScreensComposition, AnOfferWithNoTimeEndsOnItsFirstStep) {
    reviveWaitTime = 0;
    Start();
    Game()->PlayingGame();
    StateLog log;
    Game()->Revive();
    Seconds(0.5f);
    EXPECT_EQ(Game()->GameState(), GameState::GameOver);
    EXPECT_FALSE(Shown(UI()->revive->reviveUI));
    Seconds(1.0f);
    EXPECT_EQ(log.Count(GameState::GameOver), 1);
}

TEST_F(ScreensComposition, AfterAGameOverTheSceneStartsOnTheHud) {
    GameManager::isRestart = true;
    Start();
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
    Expect(kPlaying, "restarted scene");
    Seconds(1.0f);
    Expect(kPlaying, "a second into the restarted run");
}

TEST_F(ScreensComposition, ANewerControllerReplacesTheOlderOne) {
    Start();
    UIManager* first = UI();
    Handle<SceneObject> firstCanvas(&first->Object());
    SceneObject& second = BuildGameplayScreens(scene());
    EXPECT_EQ(firstCanvas.Get(), nullptr) << "the older controller's object is destroyed at once";
    ASSERT_NE(UI(), nullptr);
    EXPECT_EQ(&UI()->Object(), &second);
    // Only the new controller follows the state now.
    Frames(1);
    Game()->PlayingGame();
    EXPECT_TRUE(Shown(UI()->hud->gameplayUI));
}

}  // namespace
}  // namespace lr::screens_test
