// The screens inside the real gameplay scene: a player's taps drive a whole run.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/ui/button.h"
#include "scene_test_fixture.h"
#include "screens/hud_controller.h"
#include "screens/ui_manager.h"

namespace lr {
namespace {

class ScreensInGameplay : public lr::testing::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame({});
        ASSERT_TRUE(engine().LoadSceneNow("Gameplay"));
    }
    GameManager& Game() { return *GameManager::Instance.Get(); }
};

TEST_F(ScreensInGameplay, PlaySkipAndRestartByTapping) {
    Seconds(0.5f);
    ASSERT_EQ(Game().GameState(), GameState::Prepare);
    Tap("PlayBtn");
    ASSERT_EQ(Game().GameState(), GameState::Playing);
    EXPECT_TRUE(UIManager::Instance->hud->gameplayUI->ActiveInHierarchy());
    // The home screen and its buttons are gone while driving.
    EXPECT_EQ(FindActiveButton(engine().GetScene(), "PlayBtn"), nullptr);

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
