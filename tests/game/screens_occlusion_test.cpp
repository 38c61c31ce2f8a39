// The game's screens drawn on an offscreen GL context with the rows under the ad banner left
// out of the 3D and without: the same pixels on home, in play, on the revive offer and on game
// over. Each comparison is of frames of no time (nothing moves between them), and the frames
// before and after the one drawn everywhere must match too, so a screen still moving cannot
// pass for one the left-out rows changed.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "player/player_controller.h"
#include "scene_test_fixture.h"
#include "support/offscreen_gl.h"

namespace lr {
namespace {

class ScreensOcclusion : public testing::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        // The software GL driver leaks at exit from modules it has unloaded, which the leak
        // checker cannot attribute; the drawing is checked in the plain build.
        GTEST_SKIP() << "GL contexts are not made under the sanitizers";
#endif
        std::string why;
        window_ = lr::testing::OffscreenWindow(&why, 360, 640);
        if (!window_) GTEST_SKIP() << why;
        engine().SetScreenSize(window_->DrawableSize());
        engine().AddSystem(render);
        engine().AddSystem(capture);
        Ui().UseRenderSystem(render);
        RegisterGame(RecordedContent());
        ASSERT_TRUE(engine().LoadSceneNow("Gameplay"));
    }
    void TearDown() override {
        if (window_) {
            Ui().DetachRenderSystem();
            engine().RemoveSystem(capture);
            engine().RemoveSystem(render);
        }
        SceneTest::TearDown();
    }

    Image StillFrame(bool occlusion) {
        render.SetOverlayOcclusion(occlusion);
        Image result;
        capture.Request([&](Image image) { result = std::move(image); });
        engine().Frame(0, 0);
        render.SetOverlayOcclusion(true);
        return result;
    }
    // Compares a frame drawn with the covered rows left out of the scene with the same frame
    // drawn everywhere.
    void ExpectSamePixels(const char* screen) {
        Image occluded = StillFrame(true);
        const Vec2 size = engine().ScreenSize();
        EdgeRows rows = CoveredEdgeRows(Ui().Mesh().OpaqueRects(), int(size.x), int(size.y));
        Image whole = StillFrame(false);
        Image again = StillFrame(true);
        ASSERT_TRUE(occluded.IsValid() && whole.IsValid()) << screen;
        ASSERT_TRUE(occluded.rgba == again.rgba) << screen << " still moves";
        // The ad banner runs across the bottom of every screen.
        EXPECT_GT(rows.bottom, size.y * 0.05f) << screen;
        EXPECT_TRUE(occluded.rgba == whole.rgba) << screen;
    }
    GameState State() {
        return GameManager::Instance->GameState();
    }

    RenderSystem render;
    ScreenCapture capture;
    Window* window_ = nullptr;
};

TEST_F(ScreensOcclusion, EveryScreenShowsTheSamePixelsAsWithTheSceneDrawnEverywhere) {
    Seconds(1.5f);
    ASSERT_EQ(State(), GameState::Prepare);
    ExpectSamePixels("home");

    Tap("PlayBtn");
    for (int i = 0; i < 600 && State() != GameState::Playing; ++i) Frames(1);
    ASSERT_EQ(State(), GameState::Playing);
    Seconds(2.0f);
    ExpectSamePixels("play");

    ASSERT_TRUE(PlayerController::Instance);
    PlayerController::Instance->TakeDamage(1e9f);
    for (int i = 0; i < 600 && State() != GameState::Revive; ++i) Frames(1);
    ASSERT_EQ(State(), GameState::Revive);
    Seconds(1.5f);
    ExpectSamePixels("revive");

    Tap("SkipBtn");
    for (int i = 0; i < 600 && State() != GameState::GameOver; ++i) Frames(1);
    ASSERT_EQ(State(), GameState::GameOver);
    Seconds(1.5f);
    ExpectSamePixels("game over");
}

}  // namespace
}  // namespace lr
