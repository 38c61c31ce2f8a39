// Ads in the real gameplay scene through the desktop's house networks: revives bought with a
// rewarded video, interstitials after game overs, free coins, and what an ad on the screen
// does to the game's sound and to steering.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/banner_space.h"
#include "ads/house/house_ad_network.h"
#include "core/game_manager.h"
#include "leaderboard/leaderboard_item_controller.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/data_controller.h"
#include "player/player_controller.h"
#include "scene_test_fixture.h"
#include "screens/ui_manager.h"
#include "services/coin_manager.h"
#include "services/score_manager.h"
#include "services/services_manager.h"
#include "services/sound_manager.h"

namespace lr {
namespace {

class AdsInGameplay : public lr::testing::SceneTest {
  protected:
    /// Loads the gameplay scene with these ad switches and runs its first frame.
    void Start(float fill = 1.0f, bool noAds = false) {
        GameContent content = RecordedContent();
        content.adFill = fill;
        content.noAds = noAds;
        content.adLatency = 1.0f;
        RegisterGame(content);
        ASSERT_TRUE(engine().LoadSceneNow("Gameplay"));
        Seconds(0);
    }
    /// From the home screen into Playing, then a crash that ends in the revive offer.
    void PlayAndCrash() {
        Seconds(1.5f);  // the rewarded video has loaded
        Tap("PlayBtn");
        ASSERT_EQ(Game().GameState(), GameState::Playing);
        Seconds(3);
        Player().TakeDamage(1000);
        ASSERT_EQ(Game().GameState(), GameState::Revive);
        Seconds(0.6f);
    }
    /// Ends the run from Playing by a crash and skipping the offer (or straight to GameOver
    /// after a revive), and waits for the game-over screen.
    void CrashToGameOver() {
        Player().TakeDamage(1000);
        if (Game().GameState() == GameState::Revive) {
            Seconds(0.6f);
            Tap("SkipBtn");
        }
        ASSERT_EQ(Game().GameState(), GameState::GameOver);
        Seconds(0.6f);
    }
    /// Phone-like portrait and landscape, and a tall and a wide phone.
    static constexpr Vec2 kWindowShapes[] = {{720, 1280}, {1280, 720}, {1080, 2400}, {2400, 1080}};
    /// Loads the scene afresh in a window of `size` and waits until the banner has shown.
    void StartInWindow(Vec2 size) {
        TearDown();
        SetUp();
        Start();
        engine().SetScreenSize(size);
        Seconds(1.5f);
    }
    GameManager& Game() { return *GameManager::Instance.Get(); }
    PlayerController& Player() { return *PlayerController::Instance.Get(); }
    HouseAdNetwork& Network() { return *HouseAdNetwork::Instance.Get(); }
    int Coins() { return ServicesManager::Instance->CoinManager()->Coins(); }
};

TEST_F(AdsInGameplay, FinishedVideoRevivesTheCarWhereItDiedAndTheRunGoesOn) {
    Start();
    PlayAndCrash();
    const Vec3 diedAt = Player().LastPos();
    Tap("ReviveBtn");
    Seconds(0.3f);
    ASSERT_TRUE(Network().IsShowingFullScreen());
    EXPECT_FALSE(Shown("AdCloseBtn"));  // not before the clip has played
    Seconds(HouseAdNetwork::kVideoSeconds);
    EXPECT_EQ(Game().GameState(), GameState::Revive);
    Tap("AdCloseBtn");
    Seconds(0);

    ASSERT_EQ(Game().GameState(), GameState::Playing);
    EXPECT_TRUE(Game().IsRevived());
    EXPECT_NEAR((Player().Object().Position() - diedAt).Length(), 0.0f, 1.0f);
    EXPECT_NEAR(Player().Object().EulerAngles().y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Player().CurrentHealth(), DataController::Get_Health_Value());
    EXPECT_TRUE(Player().IsAdjustingHealth());  // protected for a moment
    EXPECT_TRUE(Player().starEffect->ActiveInHierarchy());
    EXPECT_EQ(Player().PlayerState(), PlayerState::Living);

    int score = ServicesManager::Instance->ScoreManager()->Score();
    float z = Player().Object().Position().z;
    Seconds(3);
    EXPECT_EQ(Game().GameState(), GameState::Playing);
    EXPECT_GT(Player().Object().Position().z, z + 20);
    EXPECT_GE(ServicesManager::Instance->ScoreManager()->Score(), score + 2);
    EXPECT_EQ(Network().Counts().rewardedFinished, 1);
}

TEST_F(AdsInGameplay, SkippingTheVideoEndsTheRun) {
    Start();
    PlayAndCrash();
    Tap("ReviveBtn");
    Seconds(1.5f);
    Tap("AdSkipBtn");
    Seconds(0);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_EQ(Network().Counts().rewardedAbandoned, 1);
    EXPECT_EQ(Network().Counts().rewardedFinished, 0);
}

TEST_F(AdsInGameplay, WithoutAdsReviveEndsTheRunAndNoFreeCoinsAreOffered) {
    Start(1.0f, /*noAds=*/true);
    PlayAndCrash();
    EXPECT_FALSE(Network().IsBannerShown());
    EXPECT_FLOAT_EQ(BannerSpace::BottomPixels(), 0.0f);
    Tap("ReviveBtn");
    Seconds(0.5f);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    Seconds(0.6f);
    EXPECT_FALSE(Shown("FreeCoinsBtn"));
    EXPECT_EQ(Network().Counts().rewardedStarted, 0);
}

TEST_F(AdsInGameplay, EveryThirdGameOverShowsAnInterstitialClosableAfterTwoSeconds) {
    Start();
    // The banner is asked for after 0.5 s and its load takes 1 s.
    Seconds(1.3f);
    EXPECT_FALSE(Network().IsBannerShown());
    Seconds(0.3f);
    EXPECT_TRUE(Network().IsBannerShown());
    EXPECT_GT(BannerSpace::BottomPixels(), 0.0f);
    Tap("PlayBtn");
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        if (run > 1) {
            Tap("RestartBtn");
            Seconds(0.5f);
            ASSERT_EQ(Game().GameState(), GameState::Playing);
        }
        Seconds(1);
        CrashToGameOver();
        Seconds(0.5f);
        EXPECT_EQ(Network().IsShowingFullScreen(), run == 3);
        EXPECT_EQ(Network().Counts().interstitialsShown, run == 3 ? 1 : 0);
    }
    // The card takes every press: the restart button under it does nothing yet.
    Seconds(0.5f);
    EXPECT_FALSE(Shown("AdCloseBtn"));
    UiButton* restart = FindActiveButton(engine().GetScene(), "RestartBtn");
    ASSERT_NE(restart, nullptr);
    Tap("RestartBtn");
    Seconds(0.5f);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    Seconds(1.2f);
    Tap("AdCloseBtn");
    EXPECT_FALSE(Network().IsShowingFullScreen());
    Tap("RestartBtn");
    Seconds(0.5f);
    EXPECT_EQ(Game().GameState(), GameState::Playing);
}

// What of a screen is on show: the buttons and labels under `object` that are active and not
// faded out (the settings row while the services row shows), with their boxes in screen pixels.
struct ShownElement {
    std::string name;
    Rect box;
    bool button;
};
void CollectShown(const SceneObject& object, std::vector<ShownElement>& out) {
    if (!object.ActiveInHierarchy()) return;
    UiRect* rect = object.GetComponent<UiRect>();
    std::optional<UiLayout> layout = rect ? rect->CurrentLayout() : std::nullopt;
    if (rect && (!layout || layout->alpha <= 0)) return;
    bool button = object.GetComponent<UiButton>() != nullptr;
    if (button || object.GetComponent<UiText>()) {
        std::string name = object.Name();
        if (const SceneObject* parent = object.Parent()) name = parent->Name() + "/" + name;
        out.push_back({name, rect->ScreenRect(), button});
    }
    for (const SceneObject* child : object.Children()) CollectShown(*child, out);
}

// The layout rules every screen keeps: whatever is shown lies inside the window, a margin
// clear of its sides and top, and above the ad banner; no two buttons share a pixel, so a tap
// always lands on the one the player aimed at.
void ExpectLaidOut(const SceneObject& screen, Vec2 window, float bannerTop, float margin) {
    std::vector<ShownElement> shown;
    CollectShown(screen, shown);
    EXPECT_FALSE(shown.empty()) << screen.Name();
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownElement& e = shown[i];
        EXPECT_GE(e.box.min.x, margin - 0.5f) << e.name;
        EXPECT_LE(e.box.max.x, window.x - margin + 0.5f) << e.name;
        EXPECT_GE(e.box.min.y, margin - 0.5f) << e.name;
        EXPECT_LE(e.box.max.y, bannerTop + 0.5f) << e.name;
        if (!e.button) continue;
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const ShownElement& o = shown[j];
            if (!o.button) continue;
            bool apart = e.box.max.x <= o.box.min.x + 0.5f || o.box.max.x <= e.box.min.x + 0.5f ||
                         e.box.max.y <= o.box.min.y + 0.5f || o.box.max.y <= e.box.min.y + 0.5f;
            EXPECT_TRUE(apart) << e.name << " overlaps " << o.name;
        }
    }
}

/// True when the screen boxes of the shown elements `a` and `b` share no pixel.
::testing::AssertionResult Apart(const SceneObject* a, const SceneObject* b) {
    if (!a || !b || !a->ActiveInHierarchy() || !b->ActiveInHierarchy())
        return ::testing::AssertionFailure() << "not shown";
    Rect p = a->GetComponent<UiRect>()->ScreenRect();
    Rect q = b->GetComponent<UiRect>()->ScreenRect();
    if (p.max.x <= q.min.x || q.max.x <= p.min.x || p.max.y <= q.min.y || q.max.y <= p.min.y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a->Name() << " overlaps " << b->Name();
}

/// The screen box of the player's car as the main camera shows it.
Rect CarOnScreen(Scene& scene) {
    Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    Camera* camera = Camera::Main(scene);
    PlayerController* player = PlayerController::Instance.Get();
    MeshHolder* mesh = player ? player->Object().GetComponent<MeshHolder>() : nullptr;
    if (!camera || !mesh || !mesh->SharedMesh()) return box;
    const Mat4& toWorld = player->Object().LocalToWorld();
    for (Vec3 p : mesh->SharedMesh()->positions) {
        Vec2 at = camera->WorldToScreenPoint(toWorld.TransformPoint(p));
        box.min = {std::min(box.min.x, at.x), std::min(box.min.y, at.y)};
        box.max = {std::max(box.max.x, at.x), std::max(box.max.y, at.y)};
    }
    return box;
}

/// No shown button of `screen` covers the player's car (the car on show at home).
void ExpectCarInSight(Scene& scene, const SceneObject& screen) {
    Rect car = CarOnScreen(scene);
    ASSERT_LT(car.min.x, car.max.x);
    std::vector<ShownElement> shown;
    CollectShown(screen, shown);
    for (const ShownElement& e : shown) {
        if (!e.button) continue;
        bool apart = e.box.max.x <= car.min.x || car.max.x <= e.box.min.x ||
                     e.box.max.y <= car.min.y || car.max.y <= e.box.min.y;
        EXPECT_TRUE(apart) << e.name << " covers the car";
    }
}

// The leaderboard window in each of its states: offline (no board is set up here), the name
// entry with its error line, and the board with a few rows.
template <class Check>
void CheckLeaderboardStates(Scene& scene, Check check) {
    LeaderboardViewController* view = scene.FindComponent<LeaderboardViewController>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->noInternetConectionView->ActiveInHierarchy());
    check("LeaderboardPanel");  // offline

    view->noInternetConectionView->SetActive(false);
    view->setUsernameView->SetActive(true);
    view->errorTxt->text = "The Username Already Exists !";
    view->errorTxt->Object().SetActive(true);
    check("LeaderboardPanel");  // name entry

    view->setUsernameView->SetActive(false);
    view->leaderboardView->SetActive(true);
    view->localUsernameTxt->text = "12. Abcdefghijklmnopqrstuvwxyzabcdef";
    view->localLevelTxt->text = "Score: 2147483647";
    for (int rank = 1; rank <= 12; ++rank) {
        LeaderboardItemController* row = view->GetLeaderboardItemControl();
        ASSERT_NE(row, nullptr);
        row->usernameTxt->text = std::to_string(rank) + ". Runner";
        row->scoreTxt->text = "Score: " + std::to_string(1000 - rank);
    }
    check("LeaderboardPanel");  // the board
}

TEST_F(AdsInGameplay, EveryScreenKeepsItsButtonsOnScreenApartAndAboveTheBanner) {
    for (Vec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        StartInWindow(size);
        ASSERT_TRUE(Network().IsBannerShown());
        const float bannerTop = size.y - BannerSpace::BottomPixels();
        ASSERT_LT(bannerTop, size.y);
        // A margin of a finger's edge: 8 px on a 720 px wide screen.
        const float margin = 8.0f * std::min(size.x, size.y) / 720.0f;
        Scene& scene = engine().GetScene();
        auto check = [&](const char* panel) {
            SCOPED_TRACE(panel);
            SceneObject* screen = scene.Find(panel);
            ASSERT_NE(screen, nullptr);
            ExpectLaidOut(*screen, size, bannerTop, margin);
        };
        auto CheckLeaderboard = [&](auto& checkPanel) {
            Tap("LeaderboardBtn");
            Seconds(1);
            {
                // The offline words, picture and way back fill the panel from top to foot,
                // instead of standing in its upper half.
                SceneObject* offline = scene.Find("NoInternetConectionView");
                ASSERT_NE(offline, nullptr);
                Rect panel = offline->GetComponent<UiRect>()->ScreenRect();
                float top = panel.max.y, bottom = panel.min.y;
                for (const SceneObject* part : offline->Children()) {
                    Rect r = part->GetComponent<UiRect>()->ScreenRect();
                    top = std::min(top, r.min.y);
                    bottom = std::max(bottom, r.max.y);
                }
                EXPECT_LT(top - panel.min.y, panel.Height() * 0.25f);
                EXPECT_LT(panel.max.y - bottom, panel.Height() * 0.2f);
            }
            CheckLeaderboardStates(scene, checkPanel);
            // The window takes the screen's shape: a wide one on a wide screen, not the tall
            // one shrunk.
            Rect window = scene.Find("LeaderboardPanel")
                              ->FindChild("Window")
                              ->GetComponent<UiRect>()
                              ->ScreenRect();
            Vec2 extent = window.max - window.min;
            EXPECT_EQ(extent.x > extent.y, size.x > size.y);
            EXPECT_LE(window.max.y, bannerTop + 0.5f);  // its rounded foot in sight
            Tap("CloseBtn");
            Seconds(1);
        };

        check("GameOverUI");  // the home screen
        ExpectCarInSight(scene, *scene.Find("GameOverUI"));
        CheckLeaderboard(check);
        Tap("SettingBtn");
        Seconds(1);
        check("GameOverUI");  // its settings row
        ExpectCarInSight(scene, *scene.Find("GameOverUI"));
        Tap("BackBtn");
        Seconds(1);
        Tap("PlayBtn");
        Seconds(1);
        check("GameplayUI");
        engine().GetInput().FeedKey(Key::Escape, true);
        Seconds(0);
        engine().GetInput().FeedKey(Key::Escape, false);
        Seconds(0.5f);
        check("PauseUI");
        Tap("ResumeBtn");
        Seconds(0.5f);
        Player().TakeDamage(1000);
        Seconds(0.8f);
        check("ReviveUI");
        Tap("SkipBtn");
        Seconds(1.1f);
        check("GameOverUI");  // the game-over screen
        {
            // No car stands behind its row: the row stays whole, evenly spaced.
            auto left = [&](const char* name) {
                return scene.Find(name)->GetComponent<UiRect>()->ScreenRect().min.x;
            };
            EXPECT_NEAR(left("UpgradeBtn") - left("CharacterBtn"),
                        left("LeaderboardBtn") - left("SettingBtn"), 1.0f);
        }
        // The coin reward over it: its title below the new best's badge, its count above the
        // restart button, both clear of the scores.
        ASSERT_TRUE(scene.Find("NewBestBadge")->ActiveInHierarchy());
        Tap("DailyRewardBtn");
        Seconds(0.6f);
        SceneObject* reward = scene.Find("RewardedCoinsPanel");
        ASSERT_NE(reward, nullptr);
        SceneObject* content = reward->FindChild("AboveBanner")->FindChild("Content");
        for (const char* part : {"Title", "CountPanel"}) {
            for (const char* under : {"NewBestBadge", "BestScoreTxt", "RunScoreTxt", "RestartBtn"})
                EXPECT_TRUE(Apart(content->FindChild(part), scene.Find(under))) << part << under;
        }
        Tap("UpgradeBtn");
        Seconds(1);
        check("UpgradeScreens");
        ASSERT_TRUE(engine().LoadSceneNow("Character"));
        Seconds(1);
        check("CharacterScreens");
    }
}

// The banner shows the portrait canvas at the window's height in a wide window, so it grows
// there: its small print stays as large as on a phone held upright (12 pixels at 1280x720
// before).
TEST_F(AdsInGameplay, TheBannersSmallPrintIsReadableInEveryWindow) {
    for (Vec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        StartInWindow(size);
        ASSERT_TRUE(Network().IsBannerShown());
        UiText& line = *Network().bannerLine;
        const float pixels =
            line.fontSize * line.Object().GetComponent<UiRect>()->CurrentLayout()->PixelScale();
        EXPECT_GE(pixels, 15.0f);
        EXPECT_NEAR(BannerSpace::BottomPixels(),
                    size.y - Network().bannerStrip->GetComponent<UiRect>()->ScreenRect().min.y,
                    0.5f);
    }
}

TEST_F(AdsInGameplay, FreeCoinsPayThroughTheRewardPanel) {
    Start();
    Seconds(1.5f);
    Tap("PlayBtn");
    Seconds(1);
    CrashToGameOver();
    ASSERT_TRUE(Shown("FreeCoinsBtn"));
    int before = Coins();
    Tap("FreeCoinsBtn");
    EXPECT_FALSE(Shown("FreeCoinsBtn"));
    Seconds(0.5f);
    ASSERT_TRUE(Network().IsShowingFullScreen());
    Seconds(HouseAdNetwork::kVideoSeconds);
    Tap("AdCloseBtn");
    Seconds(0.1f);
    EXPECT_EQ(Coins(), before);  // the panel counts them in after its delay
    Seconds(6);
    int granted = Coins() - before;
    EXPECT_GE(granted, 40);
    EXPECT_LE(granted, 75);
    EXPECT_EQ(granted % 5, 0);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
}

TEST_F(AdsInGameplay, WhileAnAdIsUpTheSoundPausesAndTapsDoNotSteer) {
    Start();
    Seconds(1.5f);
    SoundManager& sound = *ServicesManager::Instance->SoundManager();
    Tap("PlayBtn");
    Seconds(1);
    ASSERT_EQ(sound.MusicState(), PlayingState::Playing);
    float yaw = Player().Object().EulerAngles().y;

    // An interstitial over a run (a rule on Playing would do this).
    ASSERT_TRUE(Network().ShowInterstitial({}));
    Seconds(0);
    EXPECT_EQ(sound.MusicState(), PlayingState::Paused);
    EXPECT_TRUE(Audio().SourceMuted());
    Vec2 screen = engine().ScreenSize();
    engine().GetInput().FeedPointerDown({screen.x * 0.2f, screen.y * 0.5f});
    Seconds(0.5f);
    engine().GetInput().FeedPointerUp({screen.x * 0.2f, screen.y * 0.5f});
    Seconds(0);
    EXPECT_NEAR(WrapDegrees180(Player().Object().EulerAngles().y), WrapDegrees180(yaw), 0.01f);

    Seconds(2);
    Tap("AdCloseBtn");
    EXPECT_EQ(sound.MusicState(), PlayingState::Playing);
    EXPECT_FALSE(Audio().SourceMuted());
}

TEST_F(AdsInGameplay, LoadsThatDoNotFillOfferNoVideo) {
    Start(0.0f);
    PlayAndCrash();
    AdManager* ads = ServicesManager::Instance->AdManager();
    ASSERT_NE(ads, nullptr);
    Seconds(3);
    EXPECT_FALSE(ads->IsRewardedVideoAdReady());
    EXPECT_FALSE(Network().IsBannerShown());
}

}  // namespace
}  // namespace lr
