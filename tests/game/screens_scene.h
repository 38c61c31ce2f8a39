#pragma once
// A small gameplay scene for the screens tests: the service holder, a game controller without
// a road, and the screens as the content builds them, stepped headless at 1/60 s with the UI
// system taking presses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/gameplay_screens.h"
#include "core/game_manager.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_system.h"
#include "screens/hud_controller.h"
#include "screens/menu_controller.h"
#include "screens/revive_controller.h"
#include "screens/ui_manager.h"
#include "services_test_fixture.h"

namespace lr::screens_test {

inline constexpr float kDt = 1.0f / 60.0f;

/// Counts the states GameManager announces.
class StateLog {
  public:
    StateLog() { GameManager::GameStateChanged.Subscribe(this, &StateLog::OnState); }
    ~StateLog() { GameManager::GameStateChanged.Unsubscribe(this, &StateLog::OnState); }
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;

    std::vector<GameState> states;
    int Count(GameState s) const {
        int n = 0;
        for (GameState x : states) n += x == s;
        return n;
    }

  private:
    void OnState(GameState s) { states.push_back(s); }
};

class ScreensScene : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("lanerush-screens-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        SetCacheDirectory(dir_ / "cache");
        store_ = std::make_unique<PreferenceStore>(dir_ / "preferences.json");
        PreferenceStore::Override(store_.get());
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(uiSystem_);
        engine_->RegisterScene("Gameplay", [this](Scene& s) { Build(s); });
    }
    void TearDown() override {
        engine_.reset();
        PreferenceStore::Override(nullptr);
        store_.reset();
        SetCacheDirectory({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// Builds and loads "Gameplay"; the first frame has not run yet.
    void Load() {
        ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
        ASSERT_NE(UI(), nullptr);
        ASSERT_NE(Game(), nullptr);
    }
    /// Loads and runs the first frame.
    void Start() {
        Load();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }
    /// Frames covering `seconds` of game time and one more, so waits of that length are over.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt)) + 1); }

    /// A press and release at the centre of the active button `name`, as a player's tap.
    /// Fails the test when there is no such button.
    void Tap(const std::string& name) {
        UiButton* button = FindActiveButton(GetScene(), name);
        ASSERT_NE(button, nullptr) << "no active button " << name;
        Vec2 at = button->ScreenCenter();
        engine_->GetInput().FeedPointerDown(at);
        Frames(1);
        engine_->GetInput().FeedPointerUp(at);
        Frames(1);
    }
    void PressKey(Key key) {
        engine_->GetInput().FeedKey(key, true);
        Frames(1);
        engine_->GetInput().FeedKey(key, false);
        Frames(1);
    }

    static bool Shown(const Handle<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Handle<T>& c) {
        return c && c->Object().ActiveInHierarchy();
    }

    Scene& GetScene() { return engine_->GetScene(); }
    Engine& GetEngine() { return *engine_; }
    UIManager* UI() { return UIManager::Instance.Get(); }
    GameManager* Game() { return GameManager::Instance.Get(); }
    PreferenceStore& Store() { return *store_; }
    lr::testing::ServiceHolder& Services() { return services_; }
    RecordingAudioDevice& Audio() { return audio_; }

    /// Set before Load(): the revive offer's length.
    float reviveWaitTime = 4;

  private:
    void Build(Scene& scene) {
        lr::testing::ServiceHolder h = lr::testing::BuildServiceHolder(scene, audio_);
        if (h.registry) services_ = h;
        SceneObject& gameObject = scene.CreateObject("GameManager");
        GameManager& game = gameObject.AddComponent<GameManager>();
        game.firstPathNumber = 0;
        game.reviveWaitTime = reviveWaitTime;
        BuildGameplayScreens(scene);
    }

    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    RecordingAudioDevice audio_;
    UiSystem uiSystem_;
    lr::testing::ServiceHolder services_;
    // The scene's missing road is logged by the game controller; keep the test output quiet.
    ScopedLogCapture logs_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lr::screens_test
