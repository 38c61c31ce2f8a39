// The menu's buttons: every shown button can be tapped where it is drawn, nothing overlaps or
// leaves the screen in portrait or landscape, the button groups slide, and Enter presses play
// or restart.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "leaderboard/leaderboard_view_controller.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_registry.h"
#include "screens_scene.h"

namespace lr::screens_test {
namespace {

// Walks the home, settings and game over screens as a player would, checking that what is drawn
// can be pressed and stays in its place. VisibleButtons supplies the list on which both the tap
// check and the layout check work, so a faded group counts as absent in both. The tests move
// between screens with Tap, Enter or ToGameOver, and wait in between because the groups slide and
// the panels take time to appear. Handlers are lifted off only while a button is being probed, so
// the same buttons still work for real taps afterwards.
class ScreensMenu : public ScreensScene {
  protected:
    /// The live buttons a player can see (their groups not faded out).
    std::vector<UiButton*> VisibleButtons() {
        std::vector<UiButton*> out;
        for (UiButton* b : scene().Extension<UiRegistry>().buttons) {
            // A button can be registered and still have no layout, or sit in a group faded to
            // alpha 0; neither counts as visible.
            auto layout = ComputeUiLayout(b->Object(), engine().ScreenSize());
            if (layout && layout->alpha > 0) out.push_back(b);
        }
        return out;
    }

    /// Taps every visible button with its handler taken off, and checks the tap clicked it.
    void ExpectEveryButtonTappable() {
        for (UiButton* b : VisibleButtons()) {
            if (!b->interactable) continue;
            SCOPED_TRACE(b->Object().Name());
            struct Counter {
                int clicks = 0;
                void Clicked() { ++clicks; }
            } counter;
            // With its handler in place, the tap could change the screen and spoil the rest of the
            // list; the clicked event still reports the press.
            ButtonHandler handler = std::exchange(b->onClick, nullptr);
            b->clicked.Subscribe(&counter, &Counter::Clicked);
            Vec2 at = b->ScreenCenter();
            engine().GetInput().FeedPointerDown(at);
            // Press and release are fed in separate frames, as a real tap would arrive.
            Frames(1);
            engine().GetInput().FeedPointerUp(at);
            Frames(1);
            // counter lives only for this pass of the loop, so the event must let go of its
            // address before the pass ends.
            b->clicked.Unsubscribe(&counter, &Counter::Clicked);
            // Put back because the tests go on to tap these buttons for their real effect.
            b->onClick = std::move(handler);
            EXPECT_EQ(counter.clicks, 1) << "another element takes the press";
        }
    }

    /// Shown buttons and labels lie inside the screen and shown buttons do not overlap.
    void ExpectTidyLayout() {
        Vec2 screen = engine().ScreenSize();
        std::vector<UiButton*> buttons = VisibleButtons();
        // An empty list would make the checks below pass without looking at anything.
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            Rect a = buttons[i]->ScreenRect();
            SCOPED_TRACE(buttons[i]->Object().Name());
            EXPECT_GE(a.min.x, 0);
            EXPECT_GE(a.min.y, 0);
            EXPECT_LE(a.max.x, screen.x);
            EXPECT_LE(a.max.y, screen.y);
            // Starting at i + 1 compares each pair once and no button with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                Rect b = buttons[j]->ScreenRect();
                // Strict comparisons let neighbouring buttons share an edge.
                bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
                               b.min.y < a.max.y;
                EXPECT_FALSE(overlap) << "overlaps " << buttons[j]->Object().Name();
            }
        }
        std::vector<UiText*> labels;
        UI()->Object().GetComponentsInChildren(labels);
        for (UiText* label : labels) {
            auto layout = ComputeUiLayout(label->Object(), screen);
            // Labels that draw nothing are passed over, since their boxes may lie anywhere without
            // being seen.
            if (!layout || layout->alpha <= 0 || label->text.empty()) continue;
            Rect r = layout->ScreenBounds();
            SCOPED_TRACE(label->Object().Name());
            EXPECT_GE(r.min.x, 0);
            EXPECT_GE(r.min.y, 0);
            EXPECT_LE(r.max.x, screen.x);
            EXPECT_LE(r.max.y, screen.y);
        }
    }

    // Goes straight through the states without driving; the half second lets the game over screen
    // appear before it is inspected.
    void ToGameOver() {
        Game()->PlayingGame();
        Game()->GameOver();
        Seconds(0.5f);
    }
};

TEST_F(ScreensMenu, EveryShownButtonIsTappableAndTidyInPortraitAndLandscape) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2340}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        engine().SetScreenSize(size);
        // Each window size must begin on the home screen, whatever the static flag held after the
        // previous one.
        GameManager::isRestart = false;
        Start();
        ExpectTidyLayout();
        ExpectEveryButtonTappable();
        Tap("SettingBtn");
        Seconds(0.5f);
        ExpectTidyLayout();
        ExpectEveryButtonTappable();
        // Leaves the settings before the game ends, so the game over checks do not begin with that
        // group open.
        Tap("BackBtn");
        Seconds(0.5f);
        ToGameOver();
        ExpectTidyLayout();
        ExpectEveryButtonTappable();
        EXPECT_EQ(FindActiveButton(scene(), "PlayBtn"), nullptr);
    }
}

TEST_F(ScreensMenu, SettingsAndServicesGroupsSlideByNamedStatesOneAfterTheOther) {
    Start();
    UIManager& ui = *UI();
    UiAnimator& services = *ui.menu->servicesAnim;
    UiAnimator& settings = *ui.menu->settingAnim;
    UiRect& servicesRect = *services.Object().GetComponent<UiRect>();
    UiRect& settingsRect = *settings.Object().GetComponent<UiRect>();
    EXPECT_EQ(servicesRect.alpha, 1.0f);
    EXPECT_EQ(settingsRect.alpha, 0.0f);

    // Taken before the tap, while the services group is at rest, to compare with the settings once
    // they have moved in.
    float restingY = FindActiveButton(scene(), "SettingBtn")->ScreenCenter().y;
    Tap("SettingBtn");
    EXPECT_EQ(services.CurrentState(), ui.menu->servicesBtns_Hide);
    // The settings wait until the services are gone: the two never overlap.
    EXPECT_NE(settings.CurrentState(), ui.menu->settingBtns_Show);
    EXPECT_EQ(settingsRect.alpha, 0.0f);
    // After 0.3 s the first group has finished and the second has only just been started; the next
    // 0.4 s lets that one finish as well.
    Seconds(0.3f);
    EXPECT_EQ(settings.CurrentState(), ui.menu->settingBtns_Show);
    Seconds(0.4f);
    EXPECT_EQ(servicesRect.alpha, 0.0f);
    EXPECT_EQ(settingsRect.alpha, 1.0f);
    EXPECT_NEAR(FindActiveButton(scene(), "BackBtn")->ScreenCenter().y, restingY, 0.5f)
        << "the settings take the services' place";

    Tap("BackBtn");
    EXPECT_EQ(settings.CurrentState(), ui.menu->settingBtns_Hide);
    // The way back keeps the same order: the services must not start until the settings have gone.
    EXPECT_NE(services.CurrentState(), ui.menu->servicesBtns_Show);
    EXPECT_EQ(servicesRect.alpha, 0.0f);
    Seconds(0.3f);
    EXPECT_EQ(services.CurrentState(), ui.menu->servicesBtns_Show);
    Seconds(0.4f);
    EXPECT_EQ(servicesRect.alpha, 1.0f);
    EXPECT_EQ(settingsRect.alpha, 0.0f);
}

TEST_F(ScreensMenu, EnterPressesTheShownPlayOrRestartButton) {
    Start();
    PressKey(Key::Enter);
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
    PressKey(Key::Enter);  // nothing to press while driving
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
    Game()->GameOver();
    Seconds(0.5f);
    // The same key now finds the restart button, and the game goes directly to Playing without
    // stopping at the home screen.
    PressKey(Key::Enter);
    Seconds(0.3f);
    EXPECT_EQ(Game()->GameState(), GameState::Playing) << "restarted";
}

TEST_F(ScreensMenu, ButtonsWhoseFeaturesHaveNotLandedLeaveTheGameRunning) {
    Start();
    ToGameOver();
    // No board codes are set here: the leaderboard opens on its offline panel and closes again.
    Tap("LeaderboardBtn");
    ASSERT_TRUE(Shown(UI()->menu->leaderboardPanel));
    // The offline view is checked only after two frames, while the panel itself is expected right
    // after the tap.
    Frames(2);
    EXPECT_TRUE(Shown(UI()->menu->leaderboardViewController->noInternetConectionView));
    Tap("CloseBtn");
    EXPECT_FALSE(Shown(UI()->menu->leaderboardPanel));
    // The offline panel's own way back closes it as well.
    Tap("LeaderboardBtn");
    Frames(2);
    Tap("OfflineBackBtn");
    EXPECT_FALSE(Shown(UI()->menu->leaderboardPanel));
    Tap("CharacterBtn");  // no "Character" scene: the load is refused with a log line
    Tap("UpgradeBtn");
    Seconds(1.0f);
    // Neither button may have changed the state or hidden the game over screen, and the restart
    // below proves that the menu still responds.
    EXPECT_EQ(Game()->GameState(), GameState::GameOver);
    EXPECT_TRUE(Shown(UI()->menu->gameOverUI));
    Tap("RestartBtn");
    Seconds(0.3f);
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
}

TEST_F(ScreensMenu, ARewardIsCreditedEvenWithoutTheRewardPanel) {
    Start();
    // Removing the reference forces the path with no panel to animate, which must still pay out.
    UI()->menu->rewardedCoinsControl = nullptr;
    int before = Services().coins->Coins();
    UI()->StartReward(0.2f, 45);
    // Five frames are about 0.08 s, inside the 0.2 s delay, so nothing may be credited yet.
    Frames(5);
    EXPECT_EQ(Services().coins->Coins(), before);
    Seconds(0.2f);
    // An exact sum, so a reward paid twice fails as surely as one that is lost.
    EXPECT_EQ(Services().coins->Coins(), before + 45);
}

}  // namespace
}  // namespace lr::screens_test
