#pragma once
// The game's real scenes for the shop scenes' tests, with the player's coins and car catalogue.

#include "scene_test_fixture.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/services_manager.h"

namespace lr::shop_test {

class ShopScene : public lr::testing::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame(RecordedContent());
    }

    /// Builds scene `name`; its first frame has not run yet.
    void Load(const char* name) { ASSERT_TRUE(engine().LoadSceneNow(name)); }

    CoinManager& Coins() { return *ServicesManager::Instance->CoinManager(); }
    CharacterManager& Catalogue() { return *ServicesManager::Instance->CharacterManager(); }
};

}  // namespace lr::shop_test
