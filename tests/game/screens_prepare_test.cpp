// The panels that show a moment after the game asks for them (the revive offer, the game-over
// screen, the coin reward panel) have their glyphs ready by then: the frame each first shows in
// rasterises none of them, in portrait and landscape.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/rewarded_coins_controller.h"
#include "screens_scene.h"

namespace lr::screens_test {
namespace {

class ScreensPrepare : public ScreensScene {
  protected:
    /// One frame with the UI built as a drawn frame builds it.
    void DrawnFrame() {
        Frames(1);
        Ui().BuildMesh(engine(), engine().ScreenSize());
    }
    uint64_t Rasterised() { return Ui().Text().Atlas().RasterisedCount(); }
    /// Runs drawn frames until `shown` holds (at most `seconds`); the glyphs rasterised in the
    /// frame it first holds in.
    int RasterisedWhenShown(const std::function<bool()>& shown, float seconds = 2) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            const uint64_t before = Rasterised();
            DrawnFrame();
            if (shown()) return static_cast<int>(Rasterised() - before);
        }
        ADD_FAILURE() << "never shown";
        return -1;
    }
};

TEST_F(ScreensPrepare, ReviveGameOverAndCoinRewardShowWithTheirGlyphsReady) {
    for (Vec2 screen : {Vec2{720, 1280}, Vec2{1280, 720}}) {
        SCOPED_TRACE(screen.x);
        GameManager::isRestart = false;
        engine().SetScreenSize(screen);
        Start();
        if (!Ui().Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
        DrawnFrame();
        Tap("PlayBtn");
        DrawnFrame();

        Game()->Revive();
        EXPECT_EQ(RasterisedWhenShown([&] { return Shown(UI()->revive->reviveUI); }), 0);
        Tap("SkipBtn");
        EXPECT_EQ(RasterisedWhenShown([&] { return Shown(UI()->menu->gameOverUI); }), 0);
        // The count is written as the panel shows ("1"): at most its digit is new.
        UI()->StartReward(0.5f, 5);
        EXPECT_LE(RasterisedWhenShown([&] { return Shown(UI()->menu->rewardedCoinsControl); }), 1);
    }
}

}  // namespace
}  // namespace lr::screens_test
