#pragma once
// The state of a run of the gameplay scene.

namespace lr {

/// What the run is doing. Announced by GameManager::GameStateChanged at every change.
enum class GameState {
    Prepare = 0,   ///< home screen; the road is laid, nothing moves
    Playing = 1,   ///< the player drives; score, traffic, recycler and camera run
    Revive = 2,    ///< the car died for the first time this run; the revive offer is open
    GameOver = 3,  ///< the run has ended; the next gameplay scene start plays at once
};

/// "Prepare", "Playing", "Revive" or "GameOver".
constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Revive:
            return "Revive";
        case GameState::GameOver:
            return "GameOver";
    }
    return "?";
}

}  // namespace lr
