#pragma once
// The game's real scenes on a headless engine with the UI system, for the shop scenes' tests:
// a preference store on a temporary file, sounds recorded, frames stepped at 1/60 s.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_system.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/services_manager.h"

namespace lr::shop_test {

inline constexpr float kDt = 1.0f / 60.0f;

class ShopScene : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::isRestart = false;
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("lanerush-shop-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        SetCacheDirectory(dir_ / "cache");
        store_ = std::make_unique<PreferenceStore>(dir_ / "preferences.json");
        PreferenceStore::Override(store_.get());
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(physics_);
        engine_->AddSystem(ui_);
        GameContent content;
        content.audio = &audio_;
        RegisterScenes(*engine_, content);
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

    /// Builds scene `name`; its first frame has not run yet.
    void Load(const char* name) { ASSERT_TRUE(engine_->LoadSceneNow(name)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }
    /// Frames covering `seconds` of game time and one more.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt)) + 1); }

    /// A player's tap at the centre of the active button `name`.
    void Tap(const std::string& name) {
        UiButton* button = FindActiveButton(GetScene(), name);
        ASSERT_NE(button, nullptr) << "no active button " << name;
        Vec2 at = button->ScreenCenter();
        engine_->GetInput().FeedPointerDown(at);
        Frames(1);
        engine_->GetInput().FeedPointerUp(at);
        Frames(1);
    }
    bool Shown(const std::string& button) { return FindActiveButton(GetScene(), button); }

    /// One-shot plays of the clip named `clip` since the last ClearSounds().
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const AudioEvent& e : audio_.Events())
            n += e.kind == AudioCall::PlayOneShot && e.clip == clip;
        return n;
    }
    void ClearSounds() { audio_.ClearEvents(); }

    Scene& GetScene() { return engine_->GetScene(); }
    Engine& GetEngine() { return *engine_; }
    Input& GetInput() { return engine_->GetInput(); }
    PreferenceStore& Store() { return *store_; }
    CoinManager& Coins() { return *ServicesManager::Instance->CoinManager(); }
    CharacterManager& Catalogue() { return *ServicesManager::Instance->CharacterManager(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    RecordingAudioDevice audio_;
    PhysicsSystem physics_;
    UiSystem ui_;
    ScopedLogCapture logs_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lr::shop_test
