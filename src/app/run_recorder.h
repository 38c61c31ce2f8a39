#pragma once
// Records what the --report file tells about a run.

#include <string>
#include <vector>

#include "app/first_and_latest.h"
#include "core/game_state.h"

namespace lr {

class Engine;
class FrameStats;

/// Follows the game controller's state changes and reads the stores at exit.
class RunRecorder {
  public:
    explicit RunRecorder(Engine& engine);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// Samples what may be gone by exit (pool sizes of the scene's controller).
    void AfterFrame();
    /// The report as JSON. `stats` holds whole frames (swap included), `loopStats` the frame
    /// loop alone; `firstFrameMs` is the time from start-up to the first frame on screen
    /// (negative when nothing was shown). `reusedFrames` of the frames drew nothing (the picture
    /// on screen stayed); `drawnStats`, when given, holds the whole frames that drew.
    std::string ToJson(long long frames, const FrameStats& stats, const FrameStats& loopStats,
                       double firstFrameMs, long long reusedFrames = 0,
                       const FrameStats* drawnStats = nullptr) const;

    /// Notes a state change at the current game time (subscribed to GameStateChanged).
    void RecordState(GameState state);

    /// How many state changes the report lists from the start of the process, and how many of
    /// the latest; a longer run's report counts the ones between in "stateChangesDropped".
    static constexpr size_t kFirstStateChanges = 2000;
    static constexpr size_t kLatestStateChanges = 2000;

  private:
    void SampleLeaderboard();

    struct Change {
        double t;
        GameState state;
    };
    Engine& engine_;
    FirstAndLatest<Change> changes_{kFirstStateChanges, kLatestStateChanges};
    std::vector<std::pair<std::string, size_t>> pools_;
    int segmentsLaid_ = 0;
    const void* lastController_ = nullptr;
    double sceneStart_ = 0;
    size_t lastTotal_ = 0;
    double lastGrowth_ = 0;
    int totalSegmentsLaid_ = 0;
    struct BoardRow {
        int rank;
        std::string name;
        int score;
    };
    std::vector<BoardRow> leaderboardRows_;  // the latest board the leaderboard panel showed
    size_t leaderboardRowsVersion_ = 0;
};

}  // namespace lr
