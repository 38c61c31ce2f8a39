#pragma once
// A small gameplay scene for the screens tests: the service holder, a game controller without
// a road, and the screens as the content builds them (no physics).

#include <gtest/gtest.h>

#include <vector>

#include "content/screens/gameplay_screens.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "scene_test_fixture.h"
#include "screens/hud_controller.h"
#include "screens/menu_controller.h"
#include "screens/revive_controller.h"
#include "screens/ui_manager.h"
#include "services_test_fixture.h"

namespace lr::screens_test {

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

class ScreensScene : public lr::testing::SceneTest {
  protected:
    ScreensScene() : SceneTest(/*physics=*/false) {}

    void SetUp() override {
        SceneTest::SetUp();
        engine().RegisterScene("Gameplay", [this](Scene& s) { Build(s); });
    }

    /// Builds and loads "Gameplay"; the first frame has not run yet.
    void Load() {
        ASSERT_TRUE(engine().LoadSceneNow("Gameplay"));
        ASSERT_NE(UI(), nullptr);
        ASSERT_NE(Game(), nullptr);
    }
    /// Loads and runs the first frame.
    void Start() {
        Load();
        Frames(1);
    }

    using SceneTest::Shown;
    static bool Shown(const Handle<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Handle<T>& c) {
        return c && c->Object().ActiveInHierarchy();
    }

    UIManager* UI() { return UIManager::Instance.Get(); }
    GameManager* Game() { return GameManager::Instance.Get(); }
    lr::testing::ServiceHolder& Services() { return services_; }

    /// Set before Load(): the revive offer's length.
    float reviveWaitTime = 4;

  private:
    void Build(Scene& scene) {
        lr::testing::ServiceHolder h = lr::testing::BuildServiceHolder(scene, Audio());
        if (h.registry) services_ = h;
        SceneObject& gameObject = scene.CreateObject("GameManager");
        GameManager& game = gameObject.AddComponent<GameManager>();
        game.firstPathNumber = 0;
        game.reviveWaitTime = reviveWaitTime;
        BuildGameplayScreens(scene);
    }

    lr::testing::ServiceHolder services_;
};

}  // namespace lr::screens_test
