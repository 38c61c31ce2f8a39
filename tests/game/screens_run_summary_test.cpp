// The player card on the home screen and the score line of the game-over screen.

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
