// The draw-state warm-up: a whole scripted game, headless at a fixed step, drawn every frame,
// with every GL draw's state logged. A software rasteriser builds code for each state at its
// first draw (tens of milliseconds with its shader cache cold), so every state the game draws
// with must have been met in the first second, by a real draw or a warm-up draw, and none
// first in the middle of a screen.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/game_app.h"
#include "app_run_fixture.h"
#include "core/game_manager.h"
#include "platform/render/draw_state_log.h"
#include "platform/render/render_system.h"
#include "player/player_controller.h"

namespace lr {
namespace {

class DrawWarmUpTest : public testing::DrawnAppRunFixture {
  protected:
    DrawWarmUpTest() : DrawnAppRunFixture("lanerush-warm-up") {}
    void SetUp() override {
        DrawnAppRunFixture::SetUp();
        if (IsSkipped()) return;
        DrawStateLog::Clear();
        DrawStateLog::SetEnabled(true);
    }
    void TearDown() override {
        DrawStateLog::SetEnabled(false);
        DrawStateLog::Clear();
        DrawnAppRunFixture::TearDown();
    }
};

TEST_F(DrawWarmUpTest, EveryStateAWholeGameDrawsWithIsMetInTheFirstSecond) {
    // Home, its settings, the shop, the garage (a car along), a run paused and resumed, a
    // crash no car survives, the revive offer skipped, the game-over screen.
    // The screenshot makes the headless run draw.
    Options o = HeadlessRun("0.2 screenshot " + (dir / "start.png").string() +
                            "\n3 tap SettingBtn\n4.5 tap BackBtn\n"
                            "5.5 tap UpgradeBtn\n7 tap BackBtn\n"
                            "8 tap CharacterBtn\n9 drag 250 320 110 320 0.3\n"
                            "10.5 tap BackBtn\n"
                            "11.5 tap PlayBtn\n"
                            "14 key escape\n15.5 tap ResumeBtn\n"
                            "22.5 tap SkipBtn\n"
                            "27 quit\n");
    GameApp app(o);
    ASSERT_EQ(app.Start(), 0);
    Engine& engine = app.GetEngine();
    RenderSystem* render = app.Render();
    ASSERT_NE(render, nullptr);
    render->drawEveryFrame = true;
    int firstSecond = -1;
    bool revived = false, ended = false;
    for (int frame = 0; frame < 27 * 60 && !engine.QuitRequested(); ++frame) {
        GameManager* gm = GameManager::Instance.Get();
        if (engine.Time().time > 19 && gm && gm->GameState() == GameState::Playing &&
            !engine.Paused() && PlayerController::Instance)
            PlayerController::Instance->TakeDamage(1e9f);
        app.StepHeadless();
        if (frame == 59) firstSecond = DrawStateLog::Frame();
        // The step may have loaded another scene (the shop, the garage) with its own manager.
        gm = GameManager::Instance.Get();
        if (gm && gm->GameState() == GameState::Revive) revived = true;
        if (gm && gm->GameState() == GameState::GameOver) ended = true;
    }
    EXPECT_TRUE(revived && ended) << "the run did not reach the revive offer and game over";
    ASSERT_GT(firstSecond, 0);
    int late = 0;
    for (const DrawStateLog::Entry& e : DrawStateLog::Entries())
        if (e.frame > firstSecond && late++ < 10)
            ADD_FAILURE() << "first met at frame " << e.frame << " by " << e.site << ": "
                          << e.state.Describe();
    EXPECT_EQ(late, 0) << "states first met after the first second";
    std::printf("  %zu draw states, met by frame %d\n", DrawStateLog::Entries().size(),
                DrawStateLog::Entries().empty() ? 0 : DrawStateLog::Entries().back().frame);
}

}  // namespace
}  // namespace lr
