// Frames that redraw only the part of the picture that changed: a whole scripted game, headless
// at a fixed step on a surface that keeps its pixels, played twice on the same clock, once
// redrawing only what changed and once drawing every frame whole. Every frame's pixels must be
// the same in both, bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app_run_fixture.h"
#include "core/game_manager.h"
#include "platform/core/random.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/storage/preference_store.h"
#include "platform/system/clock.h"
#include "player/player_controller.h"

namespace lr {
namespace {

class DamageRedrawTest : public testing::DrawnAppRunFixture {
  protected:
    DamageRedrawTest() : DrawnAppRunFixture("lanerush-damage") {}

    struct Frames {
        std::vector<uint64_t> hashes;
        std::vector<std::string> screens;
        int inPart[4] = {};  // home, play, revive, game over
    };

    // Home, its settings, a run, a crash no car survives, the revive offer (the ring runs
    // down), the revive skipped, the game-over screen.
    Frames Play(int width, int height, bool damage) {
        // Each play starts as a first run: no preferences, no best score, no coins.
        PreferenceStore::Override(nullptr);
        store.reset();
        std::filesystem::remove_all(dir / "data");
        std::filesystem::remove_all(dir / "cache");
        std::filesystem::create_directories(dir / "data");
        store = std::make_unique<PreferenceStore>(dir / "data" / "preferences.json");
        PreferenceStore::Override(store.get());
        // The screenshot makes the headless run draw.
        Options o = HeadlessRun("0.2 screenshot " + (dir / "start.png").string() +
                                    "\n3 tap SettingBtn\n5 tap BackBtn\n"
                                    "6 tap PlayBtn\n"
                                    "13.5 tap SkipBtn\n"
                                    "17.5 quit\n",
                                width, height);
        // The same clock in both runs: the same traffic, the same seeds.
        FakeClock clock(1'800'000'000);
        clock.SetTickMilliseconds(5);
        Clock::Override(&clock);
        // The scenery is laid from the shared generator as the last game left it.
        Random::Shared().Seed(7);
        Frames out;
        {
            GameApp app(o);
            EXPECT_EQ(app.Start(), 0);
            Engine& engine = app.GetEngine();
            RenderSystem* render = app.Render();
            EXPECT_TRUE(render && engine.SurfaceKeepsPixels());
            if (!render) return out;
            render->damageRedraw = damage;
            for (int frame = 0; frame < 18 * 60 && !engine.QuitRequested(); ++frame) {
                GameManager* gm = GameManager::Instance.Get();
                if (engine.Time().time > 9.5 && gm && gm->GameState() == GameState::Playing &&
                    PlayerController::Instance)
                    PlayerController::Instance->TakeDamage(1e9f);
                clock.Advance(16);
                app.StepHeadless();
                Image pixels = ScreenCapture::ReadFramebuffer(width, height);
                uint64_t hash = 1469598103934665603ull;
                for (uint8_t byte : pixels.rgba) hash = (hash ^ byte) * 1099511628211ull;
                out.hashes.push_back(hash);
                int screen = gm ? static_cast<int>(gm->GameState()) : -1;
                out.screens.push_back(std::to_string(screen));
                if (screen >= 0 && screen < 4 && render->LastFrameDrawnShare() > 0 &&
                    render->LastFrameDrawnShare() < 1)
                    ++out.inPart[screen];
            }
        }
        Clock::Override(nullptr);
        return out;
    }
};

TEST_F(DamageRedrawTest, AGameRedrawnInPartShowsEveryFrameAsTheWholeDrawDoes) {
    for (auto [width, height] : {std::pair{360, 640}, std::pair{640, 360}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Frames whole = Play(width, height, false);
        Frames part = Play(width, height, true);
        ASSERT_EQ(part.hashes.size(), whole.hashes.size());
        ASSERT_EQ(part.screens, whole.screens) << "the two runs did not play the same game";
        int differ = 0;
        size_t first = 0;
        for (size_t i = 0; i < part.hashes.size(); ++i)
            if (part.hashes[i] != whole.hashes[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0) << "first at frame " << first << " (screen " << part.screens[first]
                             << ")";
        for (int screen : {0, 1, 2, 3}) EXPECT_EQ(whole.inPart[screen], 0);
        // The revive offer and the game-over screen change only in small parts.
        EXPECT_GT(part.inPart[static_cast<int>(GameState::Revive)], 60);
        EXPECT_GT(part.inPart[static_cast<int>(GameState::GameOver)], 60);
        std::printf("  %dx%d: drawn in part on home %d, play %d, revive %d, game over %d\n", width,
                    height, part.inPart[0], part.inPart[1], part.inPart[2], part.inPart[3]);
    }
}

}  // namespace
}  // namespace lr
