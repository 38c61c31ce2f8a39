// Pausing a run: focus loss, minimising, Escape / back and the HUD's pause button stop the game
// behind the "paused" panel with the music; resuming picks the run up where it stopped.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "screens/pause_controller.h"
#include "screens_scene.h"

namespace lr {
namespace {

using screens_test::ScreensScene;

class ScreensPause : public ScreensScene {
  protected:
    /// The home screen, then a run under way with its music playing.
    void StartRun() {
        Start();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "music";
        clip->samples.assign(AudioClip::kSampleRate, 0);
        Services().sound->background.clip = clip;
        Tap("PlayBtn");
        Seconds(1.5f);
        ASSERT_EQ(Game()->GameState(), GameState::Playing);
        ASSERT_EQ(Services().sound->MusicState(), PlayingState::Playing);
    }
    PauseController& Pause() { return *scene().FindComponent<PauseController>(); }
    bool PanelShown() { return Shown(Pause().pauseUI); }
};

TEST_F(ScreensPause, EveryWayOfLeavingTheGameStopsTheRunAndResumeContinuesIt) {
    enum class Way { FocusLost, EscapeKey, PauseButton };
    for (Way way : {Way::FocusLost, Way::EscapeKey, Way::PauseButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameManager::isRestart = false;
        StartRun();
        if (way == Way::FocusLost) {
            engine().GetInput().FeedFocusLost();  // also what minimising feeds
            Frames(1);
        } else if (way == Way::EscapeKey) {
            PressKey(Key::Escape);  // the back key arrives as Escape
        } else {
            Tap("PauseBtn");
        }
        ASSERT_TRUE(Pause().IsPaused());
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Services().sound->MusicState(), PlayingState::Paused);

        double time = engine().Time().time;
        int score = Services().score->Score();
        Seconds(3);
        EXPECT_EQ(engine().Time().time, time) << "game time stands still";
        EXPECT_EQ(Services().score->Score(), score);
        EXPECT_EQ(Game()->GameState(), GameState::Playing);

        Tap("ResumeBtn");
        EXPECT_FALSE(Pause().IsPaused());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Services().sound->MusicState(), PlayingState::Playing);
        Seconds(2);
        EXPECT_GT(engine().Time().time, time + 1.9);
        EXPECT_GT(Services().score->Score(), score);
    }
}

TEST_F(ScreensPause, EscapeResumesTooAndNothingPausesOutsideARun) {
    Start();
    PressKey(Key::Escape);
    engine().GetInput().FeedFocusLost();
    Frames(1);
    EXPECT_FALSE(Pause().IsPaused()) << "the home screen has nothing to pause";
    EXPECT_FALSE(Shown(Pause().pauseBtn));

    Tap("PlayBtn");
    Frames(2);
    EXPECT_TRUE(Shown(Pause().pauseBtn));
    PressKey(Key::Escape);
    ASSERT_TRUE(Pause().IsPaused());
    PressKey(Key::Escape);
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_FALSE(PanelShown());

    // A scene load while paused (restart from a menu) never leaves the next scene frozen.
    PressKey(Key::Escape);
    ASSERT_TRUE(engine().Paused());
    ASSERT_TRUE(engine().LoadScene("Gameplay"));
    Frames(2);
    EXPECT_FALSE(engine().Paused());
}

}  // namespace
}  // namespace lr
