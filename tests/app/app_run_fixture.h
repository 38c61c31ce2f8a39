#pragma once
// A fixture for whole runs of the game: a folder of its own under the temporary directory (with
// "data" made), and the preferences kept in it instead of the user's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/storage/preference_store.h"
#include "support/offscreen_gl.h"

namespace lr::testing {

class AppRunFixture : public ::testing::Test {
  protected:
    /// `prefix` names the folder; the process id keeps test runs that share the machine out of
    /// each other's files, the test's name keeps tests apart.
    explicit AppRunFixture(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + "-" + std::to_string(getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        store = std::make_unique<PreferenceStore>(dir / "data" / "preferences.json");
        PreferenceStore::Override(store.get());
    }
    void TearDown() override {
        PreferenceStore::Override(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<PreferenceStore> store;

  private:
    std::string prefix_;
};

/// The same for runs that draw: skipped where this machine has no offscreen GL.
class DrawnAppRunFixture : public AppRunFixture {
  protected:
    using AppRunFixture::AppRunFixture;
    void SetUp() override {
        // The shared window keeps the GL driver loaded after the game's own window closes, so
        // the leak checker can still name (and pass over) the driver's allocations.
        std::string why;
        if (!OffscreenWindow(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
        AppRunFixture::SetUp();
    }
    /// Options of a headless run of `script` on a `width` x `height` window, with the data and
    /// cache in the test's folder (a screenshot in the script makes the run draw).
    Options HeadlessRun(const std::string& script, int width = 360, int height = 640) {
        std::ofstream(dir / "script.txt") << script;
        Options o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.dataDir = (dir / "data").string();
        o.cacheDir = (dir / "cache").string();
        o.scriptFile = (dir / "script.txt").string();
        return o;
    }
};

}  // namespace lr::testing
