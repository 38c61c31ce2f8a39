#pragma once
// A headless scene with the service holder carrying the ad scheduler and both adapters on
// test doubles of their network clients, a game controller without a road and a screens
// controller for the coin reward.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ads/ad_manager.h"
#include "ads/admob_controller.h"
#include "ads/placement_ad_controller.h"
#include "ads_fakes.h"
#include "content/screens/gameplay_screens.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/system/log.h"
#include "screens/ui_manager.h"
#include "services_test_fixture.h"

namespace lr::ads_test {

class AdsTest : public lr::testing::ServicesTest {
  protected:
    void SetUp() override {
        GameManager::isRestart = false;
        ServicesTest::SetUp();
    }
    void TearDown() override {
        ServicesTest::TearDown();
        GameManager::isRestart = false;
    }

    /// Builds the scene; `configure` sets the scheduler's tuning before anything is live.
    /// The first frame has not run yet.
    void Build(const std::function<void(AdManager&)>& configure = {}) {
        Scene& s = scene();
        holder_ = lr::testing::BuildServiceHolder(s, audio_);
        SceneObject& ads = s.CreateObject("Ads", holder_.object);
        ads.SetActive(false);
        admob = &ads.AddComponent<AdmobController>();
        admob->androidRewardedBaseVideoId = "rewarded-unit";
        auto admobClient = std::make_unique<FakeAdmobClient>(admobLog);
        admobFake = admobClient.get();
        admob->UseClient(std::move(admobClient));
        placement = &ads.AddComponent<PlacementAdController>();
        placement->videoAdPlacementID = "video";
        placement->rewardedVideoAdPlacementID = "rewardedVideo";
        placement->bannerAdPlacementID = "banner";
        placement->UseClient(
            std::make_unique<FakePlacementClient>(placementLog, &engine().Time().time));
        manager = &ads.AddComponent<AdManager>();
        if (configure) configure(*manager);
        holder_.registry->adManager = manager;
        ads.SetActive(true);

        SceneObject& gameObject = s.CreateObject("GameManager");
        game = &gameObject.AddComponent<GameManager>();
        game->firstPathNumber = 0;
        BuildGameplayScreens(s);
        screens = UIManager::Instance.Get();
    }

    /// Sends one entry into `state` to every subscriber, as the game controller does.
    static void Enter(GameState state) { GameManager::GameStateChanged.Raise(state); }

    /// Game seconds and one more frame, so waits of that length are over.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }

    int Coins() { return holder_.coins->Coins(); }

    AdmobLog admobLog;
    PlacementLog placementLog;
    FakeAdmobClient* admobFake = nullptr;
    AdmobController* admob = nullptr;
    PlacementAdController* placement = nullptr;
    AdManager* manager = nullptr;
    GameManager* game = nullptr;
    UIManager* screens = nullptr;

  private:
    RecordingAudioDevice audio_;
    lr::testing::ServiceHolder holder_;
    ScopedLogCapture logs_;
};

}  // namespace lr::ads_test
