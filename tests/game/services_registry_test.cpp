// The service registry, the score store and the coin store.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/system/log.h"
#include "services_test_fixture.h"

namespace lr {
namespace {

using testing::BuildServiceHolder;
using testing::ServiceHolder;

class ServicesRegistry : public testing::ServicesTest {
  protected:
    RecordingAudioDevice device;
};

TEST_F(ServicesRegistry, FirstHolderWinsAndSurvivesSceneLoads) {
    engine().RegisterScene("Gameplay", [this](Scene& s) { BuildServiceHolder(s, device, 50); });
    engine().LoadSceneNow("Gameplay");
    ServicesManager* first = ServicesManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    Step();
    lr::CoinManager* coins = first->CoinManager();
    ASSERT_NE(coins, nullptr);
    coins->AddCoins(7);
    first->SoundManager()->PlayMusic(first->SoundManager()->background);
    ASSERT_EQ(first->SoundManager()->MusicState(), PlayingState::Playing);
    // Services of later features read none until they are wired.
    EXPECT_EQ(first->AdManager(), nullptr);
    EXPECT_NE(first->LeaderboardManager(), nullptr);

    // Reloading brings a second holder: it goes at once, before any of its services starts,
    // and the first one keeps its balance and its music.
    Handle<SceneObject> duplicate;
    engine().RegisterScene("Gameplay", [&](Scene& s) {
        ServiceHolder h = BuildServiceHolder(s, device, 50);
        duplicate = h.object;
        EXPECT_EQ(h.registry, nullptr);
    });
    engine().LoadSceneNow("Gameplay");
    Step(2);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ServicesManager::Instance.Get(), first);
    EXPECT_EQ(first->CoinManager(), coins);
    EXPECT_EQ(coins->Coins(), 57);
    EXPECT_EQ(first->SoundManager()->MusicState(), PlayingState::Playing);
}

TEST_F(ServicesRegistry, ScoreAndBestScoreFollowTheRun) {
    ServiceHolder h = BuildServiceHolder(scene(), device);
    Step();
    EXPECT_EQ(h.score->BestScore(), 0);  // fresh install
    std::vector<int> scores, bests;
    struct Listener : Trackable {
        std::vector<int>* scores;
        std::vector<int>* bests;
        void OnScore(int s) { scores->push_back(s); }
        void OnBest(int b) { bests->push_back(b); }
    } listener;
    listener.scores = &scores;
    listener.bests = &bests;
    ScoreManager::ScoreUpdated.Subscribe(&listener, &Listener::OnScore);
    ScoreManager::BestScoreUpdated.Subscribe(&listener, &Listener::OnBest);

    struct Case {
        int add;
        int score, best;
        bool newBest;
    };
    const Case cases[] = {
        {1, 1, 1, true},   {1, 2, 2, true},  {0, 2, 2, false},  // score equal to best clears it
        {-2, 0, 2, false}, {2, 2, 2, false},                    // back to the best: no new best
        {3, 5, 5, true},
    };
    for (const Case& c : cases) {
        h.score->AddScore(c.add);
        EXPECT_EQ(h.score->Score(), c.score) << "after adding " << c.add;
        EXPECT_EQ(h.score->BestScore(), c.best) << "after adding " << c.add;
        EXPECT_EQ(h.score->HasNewBestScore(), c.newBest) << "after adding " << c.add;
    }
    EXPECT_EQ(scores, (std::vector<int>{1, 2, 2, 0, 2, 5}));
    EXPECT_EQ(bests, (std::vector<int>{1, 2, 5}));
    h.score->UpdateHighScore(5);  // not above the best: nothing
    h.score->UpdateHighScore(4);
    EXPECT_EQ(bests.size(), 3u);
    EXPECT_EQ(store().GetInt(ScoreManager::BESTSCORE), 5);

    // A new run starts from 0 with the best kept; so does the next start of the application.
    h.score->Reset();
    EXPECT_EQ(h.score->Score(), 0);
    EXPECT_FALSE(h.score->HasNewBestScore());
    ScoreManager::ScoreUpdated.Unsubscribe(&listener, &Listener::OnScore);
    ScoreManager::BestScoreUpdated.Unsubscribe(&listener, &Listener::OnBest);
    Restart();
    ServiceHolder again = BuildServiceHolder(scene(), device);
    Step();
    EXPECT_EQ(again.score->Score(), 0);
    EXPECT_EQ(again.score->BestScore(), 5);
}

TEST_F(ServicesRegistry, CoinBalancePersistsAndTheRunCountDoesNot) {
    ServiceHolder h = BuildServiceHolder(scene(), device, 120);
    Step();
    EXPECT_EQ(h.coins->Coins(), 120);  // fresh install: the initial balance
    std::vector<int> announced;
    struct Listener : Trackable {
        std::vector<int>* out;
        void OnCoins(int c) { out->push_back(c); }
    } listener;
    listener.out = &announced;
    CoinManager::CoinsUpdated.Subscribe(&listener, &Listener::OnCoins);
    h.coins->AddCoins(10);
    h.coins->RemoveCoins(100);
    h.coins->RemoveCoins(50);  // callers check the price first; a shortfall leaves nothing
    h.coins->AddCoinsCount(10);
    h.coins->AddCoinsCount(10);
    CoinManager::CoinsUpdated.Unsubscribe(&listener, &Listener::OnCoins);
    EXPECT_EQ(announced, (std::vector<int>{130, 30, 0}));
    EXPECT_EQ(h.coins->CoinsCountOnGame(), 20);
    h.coins->AddCoins(25);

    Restart();
    ServiceHolder again = BuildServiceHolder(scene(), device, 120);
    Step();
    EXPECT_EQ(again.coins->Coins(), 25);
    EXPECT_EQ(again.coins->CoinsCountOnGame(), 0);
}

TEST_F(ServicesRegistry, CoinBalanceSaturatesInsteadOfWrappingAndLogsOnce) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int stored;
        int readAs;
        int add;  // then added twice, and the result stored
        int after;
        bool clamped;  // logged once, however often it happens
    };
    const Case cases[] = {
        {kMax, kMax, 10, kMax, true},  // a coin pack on a full purse
        {kMax - 15, kMax - 15, 10, kMax, true},
        {-500, 0, 10, 20, true},   // a negative balance reads as nothing
        {kMin, 0, kMin, 0, true},  // and negative amounts stop at nothing
        {100, 100, -kMax, 0, true},
        {100, 100, kMax, kMax, true},
        {100, 100, -50, 0, false},
    };
    for (const Case& c : cases) {
        store().SetInt(CoinManager::PPK_COINS, c.stored);
        Restart();
        ScopedLogCapture log;
        ServiceHolder h = BuildServiceHolder(scene(), device);
        Step();
        EXPECT_EQ(h.coins->Coins(), c.readAs) << c.stored;
        h.coins->AddCoins(c.add);
        h.coins->AddCoins(c.add);
        EXPECT_EQ(h.coins->Coins(), c.after) << c.stored << " + " << c.add;
        EXPECT_EQ(store().GetInt(CoinManager::PPK_COINS), c.after);
        EXPECT_EQ(log.Lines().size(), c.clamped ? 1u : 0u) << c.stored << " + " << c.add;
    }
}

}  // namespace
}  // namespace lr
