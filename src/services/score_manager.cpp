#include "services/score_manager.h"

#include "leaderboard/leaderboard_manager.h"
#include "platform/core/engine_statics.h"
#include "platform/storage/preference_store.h"

namespace lr {

Event<int> ScoreManager::ScoreUpdated;
Event<int> ScoreManager::BestScoreUpdated;

namespace {
const EngineStatics kResetPerEngine([] {
    ScoreManager::ScoreUpdated.Clear();
    ScoreManager::BestScoreUpdated.Clear();
});
}  // namespace

void ScoreManager::Start() {
    Reset();
}

void ScoreManager::Reset() {
    score_ = 0;
    bestScore_ = PreferenceStore::Instance().GetInt(BESTSCORE, 0);
    hasNewBestScore_ = false;
}

void ScoreManager::AddScore(int amount) {
    score_ += amount;
    ScoreUpdated.Raise(score_);
    if (score_ > bestScore_) {
        UpdateHighScore(score_);
        hasNewBestScore_ = true;
    } else {
        hasNewBestScore_ = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (newHighScore <= bestScore_) return;
    bestScore_ = newHighScore;
    PreferenceStore::Instance().SetInt(BESTSCORE, bestScore_);
    BestScoreUpdated.Raise(bestScore_);
    // With a name chosen for the online board, every new best goes there too; the post reads
    // the name and the best score as it starts and is not waited for.
    if (!PreferenceStore::Instance().GetString(LeaderboardManager::SAVED_USER_NAME_PPK).empty()) {
        if (LeaderboardManager* leaderboard = LeaderboardService()) {
            leaderboard->SetPlayerLeaderboardData();
        }
    }
}

}  // namespace lr
