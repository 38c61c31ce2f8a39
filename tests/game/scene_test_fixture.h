#pragma once
// Whole-scene tests: a headless engine with the physics and UI systems on the preference store
// and cache directory of ServicesTest, sounds recorded, the log kept quiet, frames stepped at
// 1/60 s and buttons pressed by name as a player's taps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "services_test_fixture.h"

namespace lr::testing {

class SceneTest : public ServicesTest {
  protected:
    /// `physics`: whether the engine steps physics (scenes without bodies can leave it out).
    explicit SceneTest(bool physics = true) : physics_(physics) {}

    void SetUp() override {
        GameManager::isRestart = false;
        ServicesTest::SetUp();
        if (physics_) engine().AddSystem(physicsSystem_);
        engine().AddSystem(uiSystem_);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        GameManager::isRestart = false;
    }

    /// Registers the game's scenes with `content` (its sounds go where `content.audio` says).
    void RegisterGame(const GameContent& content) { RegisterScenes(engine(), content); }
    /// The game's content with its sounds recorded.
    GameContent RecordedContent() {
        GameContent content;
        content.audio = &audio_;
        return content;
    }

    void Frames(int n) { Step(n); }
    /// Frames covering `seconds` of game time and one more, so waits of that length are over.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt)) + 1); }

    /// A press and release at the centre of the active button `name`, a frame each, as a
    /// player's tap. Fails the test when there is no such button.
    void Tap(const std::string& name) {
        UiButton* button = FindActiveButton(scene(), name);
        ASSERT_NE(button, nullptr) << "no active button " << name;
        Vec2 at = button->ScreenCenter();
        engine().GetInput().FeedPointerDown(at);
        Frames(1);
        engine().GetInput().FeedPointerUp(at);
        Frames(1);
    }
    /// A press and release of `key`, a frame each.
    void PressKey(Key key) {
        engine().GetInput().FeedKey(key, true);
        Frames(1);
        engine().GetInput().FeedKey(key, false);
        Frames(1);
    }
    /// Whether the button `name` is on screen.
    bool Shown(const std::string& button) { return FindActiveButton(scene(), button); }

    /// One-shot plays of the clip named `clip` since the last ClearSounds().
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const AudioEvent& e : audio_.Events())
            n += e.kind == AudioCall::PlayOneShot && e.clip == clip;
        return n;
    }
    void ClearSounds() { audio_.ClearEvents(); }
    /// The UI system the scene runs with (it draws nothing headless; BuildMesh builds a frame).
    UiSystem& Ui() { return uiSystem_; }
    RecordingAudioDevice& Audio() { return audio_; }

  private:
    bool physics_;
    RecordingAudioDevice audio_;
    PhysicsSystem physicsSystem_;
    UiSystem uiSystem_;
    // Scenes log what they miss (a road left out, say); keep the test output quiet.
    ScopedLogCapture logs_;
};

}  // namespace lr::testing
