// The player card on the home screen and the score line of the game-over screen.

#include "platform/ui/rect_transform.h"
#include "platform/ui/text_painter.h"
#include "screens/run_summary_controller.h"
#include "screens_scene.h"

namespace lr {
namespace {

using screens_test::ScreensScene;

class ScreensRunSummary : public ScreensScene {
  protected:
    RunSummaryController& Summary() { return *scene().FindComponent<RunSummaryController>(); }
    std::string Text(const Handle<UiText>& label) { return label ? label->text : "<none>"; }
};

TEST_F(ScreensRunSummary, HomeShowsBalanceBestAndCarAndGoesWithTheRun) {
    store().SetInt("BESTSCORE", 125);
    store().SetInt("TARNBY_COINS", 340);
    Start();
    Frames(2);
    EXPECT_TRUE(Shown(Summary().homeInfo));
    EXPECT_EQ(Text(Summary().homeCoinsTxt), "340");
    EXPECT_EQ(Text(Summary().homeBestTxt), "BEST 00:02:05");
    Tap("PlayBtn");
    EXPECT_FALSE(Shown(Summary().homeInfo));
}

/// Width of `label`'s text at its own font size, in the label's units (0 without a font).
float FullSizeWidth(TextPainter& painter, const UiText& label) {
    TextStyle style = label;
    style.bestFit = false;
    Vec2 size = label.Object().GetComponent<UiRect>()->sizeDelta;
    PreparedText prepared;
    if (!painter.Prepare(label.text, style, Affine2::Identity(), {{0, 0}, size}, prepared))
        return 0;
    return prepared.layout->Size().x * prepared.localPerPixel;
}

// A best of days and a large balance are shown at the card's full text size, inside their
// pills (the best pill fitted eight digits: a day's run was shrunk to fit).
TEST_F(ScreensRunSummary, HomePillsHoldALongBestAndALargeBalanceAtFullSize) {
    TextPainter painter;
    if (!painter.HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    store().SetInt("BESTSCORE", 99 * 86400 + 23 * 3600 + 59 * 60 + 59);
    store().SetInt("TARNBY_COINS", 99999);
    Start();
    Frames(2);
    ASSERT_EQ(Text(Summary().homeBestTxt), "BEST 99.23:59:59");
    for (const Handle<UiText>& label : {Summary().homeBestTxt, Summary().homeCoinsTxt}) {
        SCOPED_TRACE(label->text);
        float width = FullSizeWidth(painter, *label);
        EXPECT_GT(width, 0);
        EXPECT_LE(width, label->Object().GetComponent<UiRect>()->sizeDelta.x);
    }
    // The two pills stand apart inside the card.
    Rect coins = scene().Find("CoinsPill")->GetComponent<UiRect>()->ScreenRect();
    Rect best = scene().Find("BestPill")->GetComponent<UiRect>()->ScreenRect();
    EXPECT_LT(coins.max.x + 10, best.min.x);
    EXPECT_GT(coins.min.x, 0);
    EXPECT_LT(best.max.x, engine().ScreenSize().x);
}

TEST_F(ScreensRunSummary, GameOverShowsThisRunBesideTheBestWithABadgeOnlyForANewBest) {
    struct Case {
        int storedBest;
        int runScore;
        bool badge;
    };
    for (const Case& c : {Case{10, 25, true}, Case{60, 25, false}, Case{25, 25, false}}) {
        SCOPED_TRACE(c.storedBest);
        GameManager::isRestart = false;
        store().SetInt("BESTSCORE", c.storedBest);
        Start();
        Services().score->Reset();
        Tap("PlayBtn");
        Services().score->AddScore(c.runScore - Services().score->Score());
        Game()->GameOver();
        Frames(1);
        EXPECT_TRUE(Shown(Summary().gameOverDim)) << "the road stays dimmed until the panel";
        EXPECT_FALSE(Shown(Summary().runScoreTxt));
        Seconds(RunSummaryController::kGameOverDelay);
        EXPECT_TRUE(Shown(Summary().runScoreTxt));
        EXPECT_EQ(Text(Summary().runScoreTxt), "00:00:25");
        EXPECT_EQ(Shown(Summary().newBestBadge), c.badge);
        EXPECT_EQ(Summary().IsNewBest(), c.badge);
    }
}

}  // namespace
}  // namespace lr
