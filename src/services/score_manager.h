#pragma once
// The run's score and the best score reached on this device.

#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace lr {

/// Score store on the service holder. `Score` counts the current run (one point per second of
/// play, added by the game controller); `BestScore` is persisted under "BESTSCORE" and written
/// at the moment it rises. Both are loaded at the store's first frame and by every Reset.
class ScoreManager final : public BehaviourOf<ScoreManager> {
  public:
    /// Preference key of the best score (integer, absent = 0).
    static constexpr const char* BESTSCORE = "BESTSCORE";

    /// Raised with the new score inside every AddScore.
    static Event<int> ScoreUpdated;
    /// Raised with the new best score whenever it rises.
    static Event<int> BestScoreUpdated;

    /// This run's score.
    int Score() const { return score_; }
    /// The best score on this device.
    int BestScore() const { return bestScore_; }
    /// True when the latest AddScore raised the best score.
    bool HasNewBestScore() const { return hasNewBestScore_; }

    /// Starts a run: score 0, best score reloaded from the store, no new best.
    void Reset();
    /// Adds `amount` (not validated: a negative amount subtracts), announces the score, and
    /// raises the best score when the score now beats it.
    void AddScore(int amount);
    /// Raises, stores and announces the best score when `newHighScore` beats it, and then posts
    /// it to the online leaderboard when a user name is saved; else nothing.
    void UpdateHighScore(int newHighScore);

  protected:
    void Start() override;

  private:
    int score_ = 0;
    int bestScore_ = 0;
    bool hasNewBestScore_ = false;
};

}  // namespace lr
