// The coin reward panel and the daily reward button in the gameplay scene: coins counted into
// the balance one by one, the sunburst, the panel hiding itself, and a claim's countdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/ui/rect_transform.h"
#include "screens/rewarded_coins_controller.h"
#include "screens_scene.h"
#include "services/daily_reward_manager.h"

namespace lr::screens_test {
namespace {

// Drives the coin reward panel and the daily reward button through a loaded gameplay scene, one
// simulated frame at a time. A payout is requested through the UI manager, the panel itself or a
// tap on the daily button, and is then followed in the count label, the coin balance, the saved
// balance and the recorded audio calls. The balance is compared with its value before the payout,
// so the starting amount does not matter. The daily tests reuse the same fixture with a hand-set
// clock, so countdown texts come out exact.
AudioClipRef Clip(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(441, 0);  // 10 ms
    return clip;
}

class ScreensReward : public ScreensScene {
  protected:
    // The clips go in after Start() because the scene load is what fills Services(). Clearing the
    // events last keeps sounds from the first frame out of OneShots().
    void StartWithSounds() {
        Start();
        Services().sound->coin.clip = Clip("coin");
        Services().sound->rewarded.clip = Clip("rewarded");
        Audio().ClearEvents();
    }
    RewardedCoinsController& Panel() { return *UI()->menu->rewardedCoinsControl; }
    bool PanelShown() { return Shown(UI()->menu->rewardedCoinsControl); }
    bool SunburstShown() { return Shown(Panel().sunbrust); }
    std::string Count() { return Panel().coinTxt->text; }
    int Coins() { return Services().coins->Coins(); }
    /// The one-shot clips played since the sounds were set, in order.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const AudioEvent& e : Audio().Events())
            if (e.kind == AudioCall::PlayOneShot) out.push_back(e.clip);
        return out;
    }
    // Drives the state directly instead of tapping through a run. The half second lets the
    // game-over screen appear, without which the daily button is not there to tap.
    void ToGameOver() {
        Game()->PlayingGame();
        Game()->GameOver();
        Seconds(0.5f);
    }
};

TEST_F(ScreensReward, PanelCountsEachCoinIntoTheBalanceThenSpinsAndHidesItself) {
    StartWithSounds();
    const int before = Coins();
    UI()->StartReward(0.0f, 3);
    Frames(1);  // even a zero delay waits for the next frame
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(SunburstShown());
    // The first coin is counted at once, every later one after its wait.
    std::vector<std::string> counts{Count()};
    std::vector<int> balances{Coins() - before};
    // Stepping single frames and recording the label and the balance together shows that both move
    // in the same frame. Two coins counted in one frame would skip a number and break the expected
    // 1, 2, 3.
    while (counts.size() < 3) {
        Frames(1);
        if (Count() != counts.back()) {
            counts.push_back(Count());
            balances.push_back(Coins() - before);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(balances, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(SunburstShown());

    // The sunburst and the reward sound follow the last coin after a short wait, not in the same
    // frame.
    Seconds(0.03f);
    ASSERT_TRUE(SunburstShown());
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"coin", "coin", "coin", "rewarded"}));
    const float angle = Panel().sunbrust->LocalEulerAngles().z;
    Frames(30);
    // 50 degrees in 30 frames, which is half a second, makes a spin of 100 degrees a second.
    EXPECT_NEAR(Panel().sunbrust->LocalEulerAngles().z - angle, 50.0f, 0.5f);

    // With the 0.03 s and the 30 frames above, this is about 2.93 s after the last coin. The next
    // step passes 3 s, where the panel hides.
    Seconds(2.4f);
    EXPECT_TRUE(PanelShown());
    Seconds(0.1f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Coins(), before + 3);
    // The fallback of -1 makes a balance that was never saved fail here instead of passing as
    // zero.
    EXPECT_EQ(store().GetInt(CoinManager::PPK_COINS, -1), before + 3);
}

TEST_F(ScreensReward, ZeroCoinsOnlyPlaysTheRewardSoundAndKeepsTheCount) {
    StartWithSounds();
    // A marker text: any write to the label during an empty payout would replace the 17.
    Panel().coinTxt->text = "17";
    const int before = Coins();
    UI()->StartReward(0.0f, 0);
    Frames(1);
    EXPECT_TRUE(SunburstShown());
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"rewarded"}));
    Seconds(2.9f);
    EXPECT_TRUE(PanelShown());
    Seconds(0.1f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Count(), "17");
    EXPECT_EQ(Coins(), before);
}

TEST_F(ScreensReward, RestartingMidCountKeepsExactlyTheCoinsCounted) {
    Start();
    ToGameOver();
    const int before = Coins();
    // 150 coins leave 110 still to count when the restart comes at 40, so a payout that outlived
    // the reload would show in the balance.
    UI()->StartReward(0.5f, 150);
    Seconds(0.5f);
    while (Count() != "40") Frames(1);
    EXPECT_EQ(Coins(), before + 40);
    UI()->menu->RestartBtn(0.0f);  // reloads on the next frame, before the 41st coin is due
    Frames(2);                     // the reload, then the new scene's first frame
    ASSERT_EQ(Game()->GameState(), GameState::Playing);
    EXPECT_FALSE(PanelShown());
    Seconds(6.0f);
    EXPECT_EQ(Coins(), before + 40);
    EXPECT_EQ(store().GetInt(CoinManager::PPK_COINS, -1), before + 40);
}

TEST_F(ScreensReward, EnteringPlayingHidesThePanelAndEndsThePayout) {
    Start();
    const int before = Coins();
    UI()->StartReward(0.0f, 100);
    Frames(10);
    // How many coins ten frames count depends on the coin wait, so the number is measured, not
    // assumed. The check below makes sure the payout had really begun.
    const int counted = Coins() - before;
    EXPECT_GT(counted, 0);
    Game()->PlayingGame();
    // No frame runs in between: the panel hides within the state change itself.
    EXPECT_FALSE(PanelShown());
    Seconds(5.0f);
    EXPECT_EQ(Coins(), before + counted);
}

TEST_F(ScreensReward, PanelStartedDirectlyShowsItselfAndPays) {
    Start();
    const int before = Coins();
    ASSERT_FALSE(PanelShown());
    // Bypasses the UI manager and its delay, so the panel has to activate itself and is visible
    // before any frame runs.
    Panel().StartReward(2);
    EXPECT_TRUE(PanelShown());
    Seconds(3.2f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Coins(), before + 2);
}

TEST_F(ScreensReward, PanelFitsTheScreenInPortraitAndLandscape) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2340}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        engine().SetScreenSize(size);
        // The flag is static and outlives a scene load, so it is cleared to start every size the
        // same way.
        GameManager::isRestart = false;
        Start();
        // With no coins to count, the sunburst is up almost at once and can be measured along with
        // the labels.
        UI()->StartReward(0.0f, 0);
        Frames(2);
        ASSERT_TRUE(SunburstShown());
        std::vector<UiText*> labels;
        Panel().Object().GetComponentsInChildren(labels);
        // Without this, an empty list would skip the loop and pass unchecked.
        ASSERT_FALSE(labels.empty());
        for (UiText* label : labels) {
            SCOPED_TRACE(label->Object().Name());
            Rect r = ComputeUiLayout(label->Object(), size)->ScreenBounds();
            EXPECT_GE(r.min.x, 0);
            EXPECT_GE(r.min.y, 0);
            EXPECT_LE(r.max.x, size.x);
            EXPECT_LE(r.max.y, size.y);
        }
        // The sunburst turns about the middle of a portrait screen; a wide one keeps its right
        // half (the game-over score and restart button) clear of the count.
        Rect burst = ComputeUiLayout(*Panel().sunbrust, size)->ScreenBounds();
        // Turning a rectangle about its centre leaves the middle of its bounding box in place, so
        // the spin angle does not affect this.
        const float middle = (burst.min.x + burst.max.x) * 0.5f;
        if (size.x < size.y) {
            EXPECT_NEAR(middle, size.x * 0.5f, 1.0f);
        } else {
            // At 1280x720 the sunburst's middle must lie left of 512 and the pill must end before
            // 640.
            EXPECT_LT(middle, size.x * 0.4f);
            Rect pill = ComputeUiLayout(*Panel().coinTxt->Object().Parent(), size)->ScreenBounds();
            EXPECT_LT(pill.max.x, size.x * 0.5f);
        }
    }
}

class ScreensDailyReward : public ScreensReward {
  protected:
    void SetUp() override {
        ScreensReward::SetUp();
        // Set before any test loads the scene, so its first frame already reads the fake time.
        Clock::Override(&clock);
    }
    void TearDown() override {
        // Removed first, while the clock member still exists, so no pointer to it outlives the
        // fixture.
        Clock::Override(nullptr);
        ScreensReward::TearDown();
    }
    UiButton& Button() { return *UI()->menu->dailyRewardBtn; }
    std::string Caption() { return UI()->menu->dailyRewardText->text; }

    // 2024-05-01 10:00 local at UTC+2.
    FakeClock clock{CivilToSeconds({2024, 5, 1, 8, 0, 0}), 2 * 3600};
};

TEST_F(ScreensDailyReward, ClaimStartsTheCountdownAndPaysTheDrawThroughThePanel) {
    Start();
    EXPECT_FALSE(Shown(UI()->menu->dailyRewardBtn));  // only on the game-over screen
    ToGameOver();
    ASSERT_TRUE(Shown(UI()->menu->dailyRewardBtn));
    EXPECT_EQ(Caption(), "Grap");
    EXPECT_TRUE(Button().interactable);

    const int before = Coins();
    Tap("DailyRewardBtn");
    // The clock stands still unless a test moves it, so the caption is exactly six hours however
    // many frames run.
    EXPECT_EQ(Caption(), "6:0:0");
    EXPECT_FALSE(Button().interactable);
    EXPECT_FALSE(Services().dailyReward->CanRewardNow());
    // The payout starts half a second after the press.
    EXPECT_FALSE(PanelShown());
    Seconds(0.5f);
    ASSERT_TRUE(PanelShown());
    while (PanelShown()) Frames(1);
    const int paid = Coins() - before;
    // The draw is a multiple of 5 from 150 to 200, such as 150, 155 or 200.
    EXPECT_GE(paid, 150);
    EXPECT_LE(paid, 200);
    EXPECT_EQ(paid % 5, 0);
    EXPECT_EQ(Count(), std::to_string(paid));

    // The caption counts down, then the reward is back.
    clock.SetNowUtcSeconds(CivilToSeconds({2024, 5, 1, 13, 56, 50}));
    Frames(1);
    EXPECT_EQ(Caption(), "0:3:10");
    clock.SetNowUtcSeconds(CivilToSeconds({2024, 5, 1, 14, 0, 0}));
    Frames(1);
    EXPECT_EQ(Caption(), "Grap");
    EXPECT_TRUE(Button().interactable);
}

TEST_F(ScreensDailyReward, ACountdownButtonCannotBeClaimedAgain) {
    Start();
    ToGameOver();
    Tap("DailyRewardBtn");
    Seconds(0.5f);
    while (PanelShown()) Frames(1);
    const int after = Coins();
    const std::string record = store().GetString(DailyRewardManager::NextRewardTimePPK);
    Tap("DailyRewardBtn");
    // Longer than the half-second payout delay, so a second payout would have shown its panel by
    // now.
    Seconds(1.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Coins(), after);
    EXPECT_EQ(store().GetString(DailyRewardManager::NextRewardTimePPK), record);
}

}  // namespace
}  // namespace lr::screens_test
