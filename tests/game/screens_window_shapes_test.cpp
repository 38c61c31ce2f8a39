// How the game-over screen and the rewarded clip use windows of other shapes than 9:16: a tall
// phone's extra height, a wide window's width; and how the road's lamps keep out from behind the
// menus' buttons wherever the run ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/house/house_ad_network.h"
#include "core/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "road/lamp_fader.h"
#include "scene_test_fixture.h"
#include "screens/revive_controller.h"

namespace lr {
namespace {

class WindowShapes : public lr::testing::SceneTest {
  protected:
    /// Loads the gameplay scene afresh in a window of `size`, with its ads loaded.
    void StartInWindow(Vec2 size) {
        TearDown();
        SetUp();
        RegisterGame(RecordedContent());
        ASSERT_TRUE(engine().LoadSceneNow("Gameplay"));
        engine().SetScreenSize(size);
        Seconds(1.5f);
    }
    /// From the home screen into a crash that ends in the revive offer, `drive` seconds into
    /// the run.
    void Crash(float drive = 2) {
        Tap("PlayBtn");
        Seconds(drive);
        PlayerController::Instance->TakeDamage(1000);
        ASSERT_EQ(GameManager::Instance->GameState(), GameState::Revive);
        Seconds(0.6f);
    }
    Rect Box(const char* name) {
        SceneObject* o = scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<UiRect>()->ScreenRect() : Rect{};
    }
    /// The names of the drawn lamps standing behind one of the `parts` (under `panel`, or
    /// anywhere when it is null), as the main camera sees them.
    std::vector<std::string> LampsBehind(const char* panel, std::vector<const char*> parts) {
        std::vector<Rect> boxes;
        SceneObject* root = panel ? scene().Find(panel) : nullptr;
        EXPECT_TRUE(!panel || root) << panel;
        for (const char* part : parts) {
            SceneObject* o = root ? root->FindChild(part) : scene().Find(part);
            if (o && o->ActiveInHierarchy())
                boxes.push_back(o->GetComponent<UiRect>()->ScreenRect());
        }
        EXPECT_FALSE(boxes.empty());
        std::vector<std::string> behind;
        Camera* camera = Camera::Main(scene());
        GameManager* game = GameManager::Instance.Get();
        if (!camera || !game) return {"no camera or game"};
        for (const auto* list : {&game->listLeftLamp, &game->listRightLamp}) {
            for (const Handle<SceneObject>& lamp : *list) {
                if (!lamp || !lamp->ActiveInHierarchy()) continue;
                std::vector<Renderer*> renderers;
                lamp->GetComponentsInChildren(renderers);
                for (Renderer* r : renderers) {
                    if (!r->IsActiveAndEnabled()) continue;
                    auto box = LampFader::ScreenBox(*camera, r->WorldBounds());
                    for (const Rect& b : boxes)
                        if (box && !Apart(*box, b))
                            behind.push_back(lamp->Name() + " at z " +
                                             std::to_string(lamp->Position().z));
                }
            }
        }
        return behind;
    }
    /// The opacity of every live lamp.
    std::vector<float> LampOpacities() {
        std::vector<float> opacities;
        for (const auto* list :
             {&GameManager::Instance->listLeftLamp, &GameManager::Instance->listRightLamp})
            for (const Handle<SceneObject>& lamp : *list)
                if (LampFader* fader = lamp ? lamp->GetComponent<LampFader>() : nullptr;
                    fader && lamp->ActiveInHierarchy())
                    opacities.push_back(fader->Opacity());
        return opacities;
    }
    static bool Apart(Rect a, Rect b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    }
    static std::string Named(Vec2 size) {
        return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    }
};

// The lamps stand wherever the run ended or wherever home's camera looks, so a pole could seem
// to grow out of a button. At every window shape and wherever the crash happens, no drawn lamp
// stands behind the buttons, pills, card or titles of home, the revive offer and game over; once
// the run goes on, the lamps are all back.
TEST_F(WindowShapes, NoLampStandsBehindTheMenusButtons) {
    const std::vector<const char*> home = {"PlayBtn",      "CoinsPill",  "BestPill",
                                           "GameNameTxt",  "SettingBtn", "LeaderboardBtn",
                                           "CharacterBtn", "UpgradeBtn", "RateAppBtn"};
    const std::vector<const char*> revive = {"Title", "Countdown", "SkipBtn", "Hint"};
    const std::vector<const char*> gameOver = {
        "RestartBtn", "DailyRewardBtn", "FreeCoinsBtn", "ShareImage",    "RunScoreTxt",
        "SettingBtn", "LeaderboardBtn", "CharacterBtn", "NativeShareBtn"};
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{2400, 1080}}) {
        for (float drive : {2.0f, 3.3f, 4.6f}) {
            SCOPED_TRACE(Named(size) + " crash after " + std::to_string(drive) + " s");
            StartInWindow(size);
            EXPECT_EQ(LampsBehind(nullptr, home), std::vector<std::string>{}) << "home";
            Tap("PlayBtn");
            Seconds(1);
            for (float opacity : LampOpacities()) EXPECT_EQ(opacity, 1.0f) << "in play";
            Seconds(drive - 1);
            PlayerController::Instance->TakeDamage(1000);
            ASSERT_EQ(GameManager::Instance->GameState(), GameState::Revive);
            Seconds(ReviveController::kShowDelay + 0.3f);  // the offer has faded in
            EXPECT_EQ(LampsBehind("ReviveUI", revive), std::vector<std::string>{}) << "revive";
            Tap("SkipBtn");
            Seconds(1.1f);
            ASSERT_EQ(GameManager::Instance->GameState(), GameState::GameOver);
            EXPECT_EQ(LampsBehind(nullptr, gameOver), std::vector<std::string>{}) << "game over";
        }
    }
}

// A paused run keeps its car in sight: the panel's title, resume button and line stand above it
// at every window shape, instead of the button over the car's roof.
TEST_F(WindowShapes, ThePausedCarStaysInSightUnderThePanel) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(Named(size));
        StartInWindow(size);
        Tap("PlayBtn");
        Seconds(2);
        PressKey(Key::Escape);
        Seconds(0.5f);
        SceneObject* panel = scene().Find("PauseUI");
        ASSERT_NE(panel, nullptr);
        Camera* camera = Camera::Main(scene());
        std::vector<Renderer*> renderers;
        PlayerController::Instance->Object().GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty());
        Rect car = *LampFader::ScreenBox(*camera, renderers.front()->WorldBounds());
        for (Renderer* r : renderers) {
            auto box = LampFader::ScreenBox(*camera, r->WorldBounds());
            if (!box) continue;
            car.min = {std::min(car.min.x, box->min.x), std::min(car.min.y, box->min.y)};
            car.max = {std::max(car.max.x, box->max.x), std::max(car.max.y, box->max.y)};
        }
        for (const char* part : {"Title", "ResumeBtn", "Hint"}) {
            Rect r = panel->FindChild(part)->GetComponent<UiRect>()->ScreenRect();
            EXPECT_LT(r.max.y, car.min.y) << part;
        }
    }
}

// The leaderboard opens over home and game over. On a tall phone their titles and scores rise
// into the extra height: the window rises with them instead of leaving them peeking over its top.
TEST_F(WindowShapes, TheLeaderboardWindowCoversTheMenusTitleOnATallPhone) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2400}, Vec2{1080, 2520}}) {
        SCOPED_TRACE(Named(size));
        StartInWindow(size);
        Rect title = Box("GameNameTxt");
        Tap("LeaderboardBtn");
        Seconds(1);
        SceneObject* panel = scene().Find("LeaderboardPanel");
        ASSERT_NE(panel, nullptr);
        Rect window = panel->FindChild("Window")->GetComponent<UiRect>()->ScreenRect();
        // Screen pixels run down from the top edge.
        EXPECT_LT(window.min.y, title.min.y);
        EXPECT_GT(window.min.y, 0.03f * size.y) << "the window keeps clear of the top edge";
    }
}

// On a 9:20 or 9:21 phone the game-over screen spreads over the height: the bands above the
// score and between the reward row and the round buttons stay as narrow as on a 9:16 phone
// (a fifth of the screen between them before), the crash picture grows into the room, and the
// score, picture and buttons keep apart.
TEST_F(WindowShapes, TheGameOverScreenFillsATallPhone) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2400}, Vec2{1080, 2520}}) {
        SCOPED_TRACE(Named(size));
        StartInWindow(size);
        Crash();
        Tap("SkipBtn");
        Seconds(1.1f);
        ASSERT_EQ(GameManager::Instance->GameState(), GameState::GameOver);
        // Screen pixels run down from the top edge.
        Rect score = Box("RunScoreTxt"), best = Box("BestScoreTxt"), photo = Box("ShareImage");
        Rect restart = Box("RestartBtn"), rewards = Box("RewardRow"), row = Box("SettingBtn");
        EXPECT_LT(score.min.y, 0.07f * size.y);
        EXPECT_LT(row.min.y - rewards.max.y, 0.05f * size.y);
        EXPECT_GT(photo.Height(), 0.3f * size.y);
        EXPECT_LT(best.Center().y, photo.min.y);  // the label's box has room under its line
        EXPECT_TRUE(Apart(photo, restart));
        EXPECT_TRUE(Apart(restart, rewards));
        EXPECT_LT(rewards.max.y, row.min.y);
    }
}

// While the revive offer shows, the burning wreck stays in sight between the title and the
// countdown ring. On a tall phone the camera stands further back and a wreck thrown forward
// lands higher, at the title's foot before: the band between them takes a quarter of the height.
TEST_F(WindowShapes, TheWreckBurnsInTheClearBetweenTheReviveTitleAndItsRing) {
    struct Case {
        Vec2 size;
        float band;  // the share of the height clear between the title and the ring
    };
    for (const Case& c :
         {Case{{720, 1280}, 0.16f}, Case{{1080, 2400}, 0.25f}, Case{{1080, 2520}, 0.25f}}) {
        SCOPED_TRACE(Named(c.size));
        StartInWindow(c.size);
        Crash();
        Camera* camera = Camera::Main(scene());
        ASSERT_NE(camera, nullptr);
        Vec2 wreck = camera->WorldToScreenPoint(PlayerController::Instance->Object().Position());
        SceneObject* revive = scene().Find("ReviveUI");
        ASSERT_NE(revive, nullptr);
        Rect title = revive->FindChild("Title")->GetComponent<UiRect>()->ScreenRect();
        Rect ring = Box("Countdown");
        // Screen pixels run down from the top edge.
        EXPECT_GT(ring.min.y - title.max.y, c.band * c.size.y);
        EXPECT_GT(wreck.y, title.max.y);
        EXPECT_LT(wreck.y, ring.min.y);
    }
}

// In a wide window the clip's highway runs across the screen with the car heading along it,
// instead of a portrait strip in the middle of the window; upright it runs up the screen. The
// bars over and under it and the reward line leave the car in sight, and once the clip has
// played its ring holds no figure.
TEST_F(WindowShapes, TheRewardedClipRunsAlongTheWindowsLongerSide) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(Named(size));
        StartInWindow(size);
        Crash();
        Tap("ReviveBtn");
        Seconds(0.5f);
        HouseAdNetwork& network = *HouseAdNetwork::Instance;
        ASSERT_TRUE(network.IsShowingFullScreen());
        const bool wide = size.x > size.y;
        Rect road = network.clipCar->Parent()->GetComponent<UiRect>()->ScreenRect();
        Rect car = network.clipCar->GetComponent<UiRect>()->ScreenRect();
        EXPECT_EQ(road.Width() > road.Height(), wide);
        if (wide) {
            EXPECT_LE(road.min.x, 0);
            EXPECT_GE(road.max.x, size.x);
            EXPECT_GT(car.Width(), car.Height()) << "the car heads along the road";
        } else {
            EXPECT_LE(road.min.y, 0);
            EXPECT_GE(road.max.y, size.y);
            EXPECT_GT(car.Height(), car.Width());
        }
        EXPECT_GE(car.min.x, road.min.x);
        EXPECT_LE(car.max.x, road.max.x);
        EXPECT_GE(car.min.y, road.min.y);
        EXPECT_LE(car.max.y, road.max.y);
        for (const char* over : {"TopShade", "Progress", "AdSkipBtn"})
            EXPECT_TRUE(Apart(car, Box(over))) << over;

        Seconds(HouseAdNetwork::kVideoSeconds);
        ASSERT_TRUE(network.rewardEarned->ActiveInHierarchy());
        EXPECT_EQ(network.progressTxt->text, "");
        car = network.clipCar->GetComponent<UiRect>()->ScreenRect();
        Rect earned = network.rewardEarned->GetComponent<UiRect>()->ScreenRect();
        EXPECT_TRUE(Apart(earned, network.rewardedCloseBtn->GetComponent<UiRect>()->ScreenRect()));
        if (wide) {
            EXPECT_TRUE(Apart(earned, car)) << "the reward line stands beside the car";
        }
    }
}

// The interstitial card takes the window's shape: in a wide window a wide card with its
// picture beside the words, instead of the upright card shrunk to the window's height; in each
// shape its parts stay inside the card and apart.
TEST_F(WindowShapes, TheInterstitialCardTakesTheWindowsShape) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(Named(size));
        StartInWindow(size);
        HouseAdNetwork& network = *HouseAdNetwork::Instance;
        ASSERT_TRUE(network.ShowInterstitial([] {}));
        Seconds(HouseAdNetwork::kCloseDelaySeconds + 0.1f);
        SceneObject* card = network.interstitialPanel->FindChild("Card");
        ASSERT_NE(card, nullptr);
        Rect box = card->GetComponent<UiRect>()->ScreenRect();
        EXPECT_EQ(box.Width() > box.Height(), size.x > size.y);
        EXPECT_GT(box.Height(), 0.5f * size.y);
        EXPECT_GE(box.min.x, 0);
        EXPECT_LE(box.max.x, size.x);
        EXPECT_GE(box.min.y, 0);
        EXPECT_LE(box.max.y, size.y);
        std::vector<Rect> parts;
        for (const SceneObject* part : card->Children()) {
            if (!part->ActiveInHierarchy()) continue;
            Rect r = part->GetComponent<UiRect>()->ScreenRect();
            EXPECT_GE(r.min.x, box.min.x - 0.5f) << part->Name();
            EXPECT_LE(r.max.x, box.max.x + 0.5f) << part->Name();
            EXPECT_GE(r.min.y, box.min.y - 0.5f) << part->Name();
            EXPECT_LE(r.max.y, box.max.y + 0.5f) << part->Name();
        }
        Rect picture = network.cardPicture->Object().GetComponent<UiRect>()->ScreenRect();
        for (const char* part : {"Title", "Line", "CallToAction", "Brand"})
            EXPECT_TRUE(Apart(picture, card->FindChild(part)->GetComponent<UiRect>()->ScreenRect()))
                << part;
        EXPECT_TRUE(Apart(card->FindChild("Line")->GetComponent<UiRect>()->ScreenRect(),
                          card->FindChild("CallToAction")->GetComponent<UiRect>()->ScreenRect()));
    }
}

}  // namespace
}  // namespace lr
