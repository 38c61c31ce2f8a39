#pragma once
// A headless engine with a preference store on a temporary file and a service holder wired the
// way every scene wires it. Tests simulate an application restart with Restart().

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/recording_audio_device.h"
#include "platform/core/engine.h"
#include "platform/storage/preference_store.h"
#include "platform/system/paths.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/daily_reward_manager.h"
#include "services/score_manager.h"
#include "services/service_set.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr::testing {

/// The services of one holder, as wired.
using ServiceHolder = ServiceSet;

/// Builds a service holder in `scene` the way every scene does, with its sound service on
/// `device` and `initialCoins` as the first balance. A duplicate holder destroys itself on
/// activation: then only `object` is set in the result (and reads as destroyed).
inline ServiceHolder BuildServiceHolder(Scene& scene, AudioDevice& device, int initialCoins = 0) {
    return lr::BuildServiceHolder(scene, [&](const ServiceSet& set) {
        set.sound->UseAudioDevice(device);
        set.coins->initialCoins = initialCoins;
    });
}

/// Per-test temporary directory, preference store and headless engine.
class ServicesTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("lanerush-player-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        SetCacheDirectory(dir_ / "cache");
        OpenStore();
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine_.reset();
        PreferenceStore::Override(nullptr);
        store_.reset();
        SetCacheDirectory({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// A simulated restart of the application: the engine and its scene go, the store is
    /// written and closed, and a new store reads the same file.
    void Restart() {
        engine_.reset();
        PreferenceStore::Override(nullptr);
        store_.reset();
        OpenStore();
        engine_ = std::make_unique<Engine>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Frame(kDt);
    }

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->GetScene(); }
    PreferenceStore& store() { return *store_; }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    void OpenStore() {
        store_ = std::make_unique<PreferenceStore>(dir_ / "preferences.json");
        PreferenceStore::Override(store_.get());
    }

    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lr::testing
