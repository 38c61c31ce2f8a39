#pragma once
// The frame-loop driver: builds the engine and its systems, loads the first scene and runs
// frames in a window or headless until quit, the frame limit or the end of the script.

#include <chrono>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/frame_stats.h"
#include "app/script_player.h"
#include "platform/core/engine.h"

namespace lr {

class Window;
class AudioDevice;
class FrameSystem;
class RenderSystem;

/// One run of the game. Create, Run once, destroy.
class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Exit status when the preferences or the report could not be written at exit.
    static constexpr int kExitNotSaved = 3;

    /// Runs the game until quit, the frame limit, the end of the script or SIGINT, SIGTERM or
    /// SIGHUP (each stops at the end of the current frame); then saves and writes the report.
    /// Returns the process exit status: 0 ok, 1 no graphics, 2 bad input, kExitNotSaved.
    int Run();

    /// One pass of Run's loop after Start(): events, one frame, the swap. False once the game
    /// should stop (quit, window closed, frame limit); then call Finish(). For hosts that own
    /// the loop themselves, such as the browser's animation-frame callback.
    bool LoopFrame();
    /// Final save and report; one log line names whatever could not be written. Returns 0 or
    /// kExitNotSaved.
    int Finish();
    /// What the report file holds, as of now.
    std::string ReportJson() const;

    /// Sets everything up and loads the first scene; returns 0 or the exit status of Run().
    /// For benchmarks and tests that step the frames themselves.
    int Start();
    /// One headless frame of the configured frame time (script and autopilot included).
    void StepHeadless() { RunFrame(options_.dt, options_.dt); }
    Engine& GetEngine() { return *engine_; }
    /// The render system once started (nullptr before Start).
    RenderSystem* Render() { return render_; }

  private:
    bool Prepare();
    void RunFrame(float dt, float realDt);
    /// Sleeps out the rest of a frame that began at `frameStart` where nothing else paces it.
    void PaceFrame(std::chrono::steady_clock::time_point frameStart, bool swapped);

    Options options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<AudioDevice> audio_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    RenderSystem* render_ = nullptr;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<class Autopilot> autopilot_;
    std::unique_ptr<class RunRecorder> recorder_;
    FrameStats stats_;            // whole frames: loop, drawing and the swap
    FrameStats loopStats_;        // the frame loop alone
    FrameStats drawnStats_;       // whole frames that drew (and swapped)
    long long reusedFrames_ = 0;  // frames that left the last picture on screen
    long long frames_ = 0;
    double scriptTime_ = 0;  // seconds of frames run, paused ones included
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point lastFrameAt_;
    double firstFrameMs_ = -1;  // from start-up to the first frame on screen
    bool quit_ = false;
    int refusedStatus_ = 0;  // the exit status when Prepare refused its input
};

}  // namespace lr
