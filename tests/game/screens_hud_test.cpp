// The HUD's texts and health bar, and the sound and music switch faces.

#include <gtest/gtest.h>

#include "platform/ui/font_library.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "player/player_controller.h"
#include "screens_scene.h"

namespace lr::screens_test {
namespace {

using ScreensHud = ScreensScene;

// Checks that the HUD and menu repeat the state of the game: health as two numbers and a fill, the
// score as a clock, coins, and the sound and music faces. Values go in through UIManager, the
// car's health event, the services or the stored preferences, and the tests read the resulting
// texts, fill amounts and active flags. Health texts change at once while the fill takes half a
// second, so fills are read only after frames have been stepped. Score, coins and switch faces
// need one frame to catch up.
TEST_F(ScreensHud, HealthBarWritesTheNumbersAtOnceAndMovesWithinHalfASecond) {
    Start();
    UIManager& ui = *UI();
    UiImage& bar = *ui.hud->healthBarImg;
    // A known full bar makes the values on the way predictable.
    bar.fillAmount = 1;

    ui.UpdateHealthBar(100, 50);
    EXPECT_EQ(ui.hud->maxHealthTxt->text, "/100");
    EXPECT_EQ(ui.hud->currentHealthTxt->text, "50");
    Frames(14);  // 0.25 s including the first step
    // Half of the time has passed, so the fill is halfway from 1 to 0.5, which is 0.75; the
    // movement is linear.
    EXPECT_NEAR(bar.fillAmount, 0.75f, 0.01f);
    Frames(16);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
    // Another half second shows that the finished movement neither overshoots nor starts again.
    Frames(30);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);

    ui.UpdateHealthBar(31.4f, 31.4f);
    EXPECT_EQ(ui.hud->maxHealthTxt->text, "/31");
    EXPECT_EQ(ui.hud->currentHealthTxt->text, "31");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}

TEST_F(ScreensHud, OverlappingHealthChangesAllKeepWritingTheBar) {
    Start();
    UIManager& ui = *UI();
    UiImage& bar = *ui.hud->healthBarImg;
    bar.fillAmount = 1;
    ui.UpdateHealthBar(30, 0);
    // Nine frames are about 0.15 s, well inside the half second of the first change.
    Frames(9);
    // A heal arrives while the damage is still on its way: both run their half second; the
    // one started last finishes last, so the bar ends where it says.
    ui.UpdateHealthBar(30, 15);
    EXPECT_EQ(ui.hud->currentHealthTxt->text, "15");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
}

// Zero over zero would give NaN, which compares unequal to everything and would fail the check on
// the fill.
TEST_F(ScreensHud, AZeroMaximumEmptiesTheBarInsteadOfDividingByZero) {
    Start();
    UIManager& ui = *UI();
    ui.UpdateHealthBar(0, 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ui.hud->healthBarImg->fillAmount, 0.0f);
}

TEST_F(ScreensHud, ThePlayerCarsHealthReachesTheBar) {
    Start();
    PlayerController::HealthBarChanged.Raise(42.6f, 21.3f);
    EXPECT_EQ(UI()->hud->maxHealthTxt->text, "/43");
    EXPECT_EQ(UI()->hud->currentHealthTxt->text, "22");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(UI()->hud->healthBarImg->fillAmount, 0.5f);
}

TEST_F(ScreensHud, HealthNumbersStayClearOfTheHeartAndInsideTheBarAtEveryLevel) {
    FontLibrary fonts;
    const Font* font = fonts.Get(FontStyle::Bold);
    if (!font) GTEST_SKIP() << "no DejaVu Sans";
    engine().SetScreenSize({720, 1280});  // canvas units are pixels at this size
    Start();
    Game()->PlayingGame();
    Frames(1);
    HudController& hud = *UI()->hud;
    SceneObject& bar = *hud.healthBarImg->Object().Parent();
    const Rect frame = ComputeUiLayout(bar, {720, 1280})->ScreenBounds();
    const Rect heart = ComputeUiLayout(*bar.FindChild("HeartBadge"), {720, 1280})->ScreenBounds();
    // Width of the drawn text and not of its rectangle: the laid-out line plus the outline on both
    // sides. The rectangle may be wider than the digits, so it cannot tell whether they reach the
    // heart.
    auto inkWidth = [&](const UiText& label) {
        TextLayout layout;
        layout.Build(*font, label.text, {.pixelSize = label.fontSize});
        return layout.Size().x + 2 * label.outlineWidth;
    };
    // Forty-nine steps of 1.4 take the maximum from 30 to 98.6 at level 50.
    float maxHealth = 30;  // the health upgrade's sums, level by level
    for (int level = 1; level <= 50; ++level, maxHealth += 1.4f) {
        // Full, just below full, half and nearly empty give the different roundings and digit
        // counts at each level.
        for (float current : {maxHealth, maxHealth - 0.3f, maxHealth * 0.5f, 0.2f}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " at " << current);
            UI()->UpdateHealthBar(maxHealth, current);
            EXPECT_EQ(hud.currentHealthTxt->text.find('.'), std::string::npos);
            EXPECT_EQ(hud.maxHealthTxt->text.find('.'), std::string::npos);
            const Rect cur =
                ComputeUiLayout(hud.currentHealthTxt->Object(), {720, 1280})->ScreenBounds();
            // The current number is measured leftwards from the right edge of its box, towards the
            // heart; the maximum below runs rightwards from its left edge, towards the end of the
            // frame.
            EXPECT_GT(cur.max.x - inkWidth(*hud.currentHealthTxt), heart.max.x);
            const Rect max =
                ComputeUiLayout(hud.maxHealthTxt->Object(), {720, 1280})->ScreenBounds();
            EXPECT_LT(max.min.x + inkWidth(*hud.maxHealthTxt), frame.max.x);
        }
    }
}

TEST_F(ScreensHud, ScoreBestScoreAndCoinsAreRewrittenEveryFrame) {
    Start();
    Services().coins->AddCoins(1234);
    Services().score->AddScore(125);
    Frames(1);
    UIManager& ui = *UI();
    EXPECT_EQ(ui.hud->scoreTxt->text, "00:02:05");
    EXPECT_EQ(ui.menu->bestScoreTxt->text, "BEST: 00:02:05");
    EXPECT_EQ(ui.hud->coinsTxt->text, "1234");
    // Scores add up, so the 125 already there is taken off: the total is 86400 + 61 seconds, one
    // day, one minute and one second, and the day gets its own field.
    Services().score->AddScore(86400 - 125 + 61);
    Frames(1);
    EXPECT_EQ(ui.hud->scoreTxt->text, "1.00:01:01");
}

TEST_F(ScreensHud, SwitchFacesFollowTheStoredSwitches) {
    struct Case {
        int mute, music;
        bool soundOn, soundOff, musicOn, musicOff;
    };
    // The two switches are stored with opposite senses: 1 in mute turns the sound off, while 1 in
    // music means the music is on.
    const Case cases[] = {
        {0, 1, true, false, true, false},
        {1, 1, false, true, true, false},
        {0, 0, true, false, false, true},
        {1, 0, false, true, false, true},
    };
    Start();
    UIManager& ui = *UI();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mute " << c.mute << " music " << c.music);
        store().SetInt(SoundManager::MUTE_PREF_KEY, c.mute);
        store().SetInt(SoundManager::MUSIC_PREF_KEY, c.music);
        Frames(1);
        // ActiveSelf reads the object's own flag, so the result does not depend on whether the
        // group around the faces is shown.
        EXPECT_EQ(ui.menu->soundOnBtn->ActiveSelf(), c.soundOn);
        EXPECT_EQ(ui.menu->soundOffBtn->ActiveSelf(), c.soundOff);
        EXPECT_EQ(ui.menu->musicOnBtn->ActiveSelf(), c.musicOn);
        EXPECT_EQ(ui.menu->musicOffBtn->ActiveSelf(), c.musicOff);
    }
}

TEST_F(ScreensHud, TappingASwitchFlipsItAndItsFace) {
    Start();
    Tap("SettingBtn");
    // The settings slide in only after the other group has left, so the switches need this time
    // before they are tapped.
    Seconds(0.4f);
    Tap("ToggleSound");
    EXPECT_TRUE(Services().sound->IsMuted());
    EXPECT_TRUE(UI()->menu->soundOffBtn->ActiveSelf());
    EXPECT_FALSE(UI()->menu->soundOnBtn->ActiveSelf());
    Tap("ToggleSound");
    EXPECT_FALSE(Services().sound->IsMuted());
    Tap("ToggleMusic");
    EXPECT_TRUE(Services().sound->IsMusicOff());
    EXPECT_TRUE(UI()->menu->musicOffBtn->ActiveSelf());
}

}  // namespace
}  // namespace lr::screens_test
