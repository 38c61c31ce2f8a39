// The screens inside the real gameplay scene: a player's taps drive a whole run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "screens/hud_controller.h"
#include "screens/ui_manager.h"

namespace lr {
namespace {

class ScreensInGameplay : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::isRestart = false;
        dir_ = std::filesystem::temp_directory_path() /
               ("lanerush-screens-gameplay-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        SetCacheDirectory(dir_ / "cache");
        store_ = std::make_unique<PreferenceStore>(dir_ / "preferences.json");
        PreferenceStore::Override(store_.get());
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(physics_);
        engine_->AddSystem(ui_);
        RegisterScenes(*engine_, {});
        ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    }
    void TearDown() override {
        engine_.reset();
        PreferenceStore::Override(nullptr);
        store_.reset();
        SetCacheDirectory({});
        GameManager::isRestart = false;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::ceil(s * 60)) + 1; i < n; ++i)
            engine_->Frame(1.0f / 60.0f);
    }
    void Tap(const char* name) {
        UiButton* button = FindActiveButton(engine_->GetScene(), name);
        ASSERT_NE(button, nullptr) << name;
        Vec2 at = button->ScreenCenter();
        engine_->GetInput().FeedPointerDown(at);
        Seconds(0);
        engine_->GetInput().FeedPointerUp(at);
        Seconds(0);
    }
    GameManager& Game() { return *GameManager::Instance.Get(); }

    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    PhysicsSystem physics_;
    UiSystem ui_;
    ScopedLogCapture logs_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ScreensInGameplay, PlaySkipAndRestartByTapping) {
    Seconds(0.5f);
    ASSERT_EQ(Game().GameState(), GameState::Prepare);
    Tap("PlayBtn");
    ASSERT_EQ(Game().GameState(), GameState::Playing);
    EXPECT_TRUE(UIManager::Instance->hud->gameplayUI->ActiveInHierarchy());
    // The home screen and its buttons are gone while driving.
    EXPECT_EQ(FindActiveButton(engine_->GetScene(), "PlayBtn"), nullptr);

    Game().Revive();
    Seconds(0.6f);
    Tap("SkipBtn");
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    Seconds(0.6f);
    Tap("RestartBtn");
    Seconds(0.5f);
    EXPECT_EQ(Game().GameState(), GameState::Playing);
    EXPECT_TRUE(UIManager::Instance->hud->gameplayUI->ActiveInHierarchy());
}

}  // namespace
}  // namespace lr
