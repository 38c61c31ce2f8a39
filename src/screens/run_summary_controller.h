#pragma once
// What the home and game-over screens tell about the player: balance, best score and car at
// home; this run's score beside the best, with a "new best" badge, after a run.

#include "core/game_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class UiText;

/// On the screens' canvas object beside the menu. At the first frame of a home screen (no run
/// has ended yet in this process) it shows `homeInfo`; entering Playing hides it and notes the
/// best score the run has to beat. At GameOver it shows `gameOverDim` at once (the road stays
/// dimmed from the revive offer to the game-over panel) and, with the game-over panel, this
/// run's score and `newBestBadge` when the run beat the best. Every frame it writes the texts.
/// References are scene data; an unwired one reads none and is skipped.
class RunSummaryController final : public BehaviourOf<RunSummaryController> {
  public:
    /// Seconds after GameOver at which the run's score appears (with the game-over panel).
    static constexpr float kGameOverDelay = 0.5f;

    Handle<SceneObject> homeInfo;
    Handle<UiText> homeCoinsTxt, homeBestTxt, homeCarTxt;
    Handle<UiText> runScoreTxt;
    Handle<SceneObject> newBestBadge;
    Handle<SceneObject> gameOverDim;

    /// True when the run that ended beat the best score it started with.
    bool IsNewBest() const { return newBest_; }

    /// Handler of GameManager::GameStateChanged (subscribed while enabled).
    void GameManager_GameStateChanged(GameState state);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void ComposeRunScore();
    int bestAtStart_ = 0;
    bool newBestArmed_ = false;  // the run's starting best is noted
    bool newBest_ = false;
};

}  // namespace lr
