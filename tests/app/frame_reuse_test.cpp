// Frames left undrawn because their picture would be the one on screen: a whole scripted game,
// headless at a fixed step, drawn every frame anyway so each "same" decision can be checked
// against the pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app_run_fixture.h"
#include "core/game_manager.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"
#include "player/player_controller.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

class FrameReuseTest : public testing::DrawnAppRunFixture {
  protected:
    FrameReuseTest() : DrawnAppRunFixture("lanerush-reuse") {}
};

// The screen a frame belongs to, for the counts.
std::string ScreenOf(Engine& engine) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return "none";
    switch (gm->GameState()) {
        case GameState::Prepare:
            return "home";
        case GameState::Playing:
            return engine.Paused() ? "pause" : "play";
        case GameState::Revive:
            return "revive";
        case GameState::GameOver:
            return "game over";
    }
    return "other";
}

TEST_F(FrameReuseTest, FramesFoundTheSameDrawTheLastDrawnPixelsThroughAWholeGame) {
    // Home, its settings and the garage, a run paused and resumed, a crash, the revive offer
    // skipped, the game-over screen.
    GameApp app(HeadlessRun("0.2 screenshot " + (dir / "start.png").string() +
                            "\n"
                            "3 tap SettingBtn\n5 tap BackBtn\n"
                            "6.5 tap CharacterBtn\n9 tap BackBtn\n"
                            "11 tap PlayBtn\n"
                            "14 key escape\n17 tap ResumeBtn\n"
                            "24 tap SkipBtn\n"
                            "31 quit\n"));
    ASSERT_EQ(app.Start(), 0);
    Engine& engine = app.GetEngine();
    RenderSystem* render = app.Render();
    ASSERT_NE(render, nullptr);
    render->drawEveryFrame = true;
    const int width = static_cast<int>(engine.ScreenSize().x);
    const int height = static_cast<int>(engine.ScreenSize().y);

    std::map<std::string, int> same, frames;
    int mismatches = 0;
    std::string firstMismatch;
    Image lastDrawn;
    for (int frame = 0; frame < 31 * 60 && !engine.QuitRequested(); ++frame) {
        GameManager* gm = GameManager::Instance.Get();
        // A hit no car survives ends the run at a fixed time, whatever the traffic did.
        if (engine.Time().time > 17.5 && gm && gm->GameState() == GameState::Playing &&
            !engine.Paused() && PlayerController::Instance)
            PlayerController::Instance->TakeDamage(1e9f);
        app.StepHeadless();
        ASSERT_NE(render->Renderer(), nullptr) << "frame " << frame << " drew nothing";
        Image pixels = ScreenCapture::ReadFramebuffer(width, height);
        ASSERT_TRUE(pixels.IsValid());
        const std::string screen = ScreenOf(engine);
        ++frames[screen];
        if (!render->LastFrameSame()) {
            lastDrawn = std::move(pixels);
            continue;
        }
        ++same[screen];
        if (pixels.rgba != lastDrawn.rgba && mismatches++ == 0)
            firstMismatch = "frame " + std::to_string(frame) + " on " + screen;
    }
    EXPECT_EQ(mismatches, 0) << "first at " << firstMismatch;
    for (const char* screen : {"home", "pause", "play", "revive", "game over"})
        EXPECT_GT(frames[screen], 60) << screen << " was not reached";
    // Still screens settle and are reused; a run moves every frame.
    EXPECT_GT(same["home"], frames["home"] / 2);
    EXPECT_GT(same["pause"], frames["pause"] / 2);
    EXPECT_EQ(same["play"], 0);
    for (const auto& [screen, count] : frames)
        std::printf("  %-9s %4d frames, %4d the same\n", screen.c_str(), count, same[screen]);
}

// A real (not audited) run: the settled home screen draws a frame about once a second, the
// report says how many frames were reused and times the drawn ones apart, and a screenshot taken
// after a second of reuse is a freshly drawn picture, the same as one a second before.
TEST_F(FrameReuseTest, HomeScreenSettlesIntoReuseAndTheReportCountsIt) {
    const fs::path early = dir / "early.png", late = dir / "late.png";
    Options o = HeadlessRun("3.5 screenshot " + early.string() + "\n4.5 screenshot " +
                            late.string() + "\n5 quit\n");
    o.reportFile = (dir / "report.json").string();
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    std::optional<std::string> report = ReadWholeFile(dir / "report.json");
    ASSERT_TRUE(report);
    nlohmann::json r = nlohmann::json::parse(*report);
    EXPECT_EQ(r["frames"], 300);
    // Three seconds of a still home screen: a picture drawn again each second, and the forced
    // frames of the start and the screenshots.
    EXPECT_GT(r["framesReused"].get<int>(), 180);
    EXPECT_LT(r["framesReused"].get<int>(), 300 - 3);
    EXPECT_TRUE(r.contains("drawnFrameMs"));
    std::optional<std::string> a = ReadWholeFile(early), b = ReadWholeFile(late);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b) << "the settled home screen should look the same at 3.5 s and 4.5 s";
}

}  // namespace
}  // namespace lr
