// Headless gameplay frame cost: the "Gameplay" scene driven by the autopilot, with traffic and
// pickups on the road. Prints the median and 99th-percentile CPU time of a frame (game code,
// physics, effects; no drawing) and the heap allocations per frame once the pools are warm.
// The tick clock moves with the frames, so every run drives the same road (under callgrind
// too, where the instructions per frame then agree to within about one in ten thousand).
//
//   bench_gameplay_bench [warm-up frames] [measured frames]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "support/allocation_counter.h"
#include "support/frame_clock.h"

int main(int argc, char** argv) {
    long long warmup = argc > 1 ? std::atoll(argv[1]) : 3600;
    long long frames = argc > 2 ? std::atoll(argv[2]) : 3600;
    // A directory of this process's own: two runs side by side must not delete each other's.
    auto dir = std::filesystem::temp_directory_path() /
               ("lanerush-gameplay-bench-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    lr::bench::FrameClock clock;
    lr::Options options;
    options.headless = true;
    options.autopilot = true;
    options.dataDir = (dir / "data").string();
    options.cacheDir = (dir / "cache").string();
    lr::GameApp app(options);
    if (int status = app.Start(); status != 0) return status;
    for (long long i = 0; i < warmup; ++i) {
        clock.Advance();
        app.StepHeadless();
    }

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    long long allocationFrames = 0, playingFrames = 0;
    lr::bench::ResetAllocationCount();
    for (long long i = 0; i < frames; ++i) {
        // Frames of menus and scene loads build new scenes; the figure is about play.
        bool playing = lr::GameManager::Instance &&
                       lr::GameManager::Instance->GameState() == lr::GameState::Playing;
        lr::bench::CountAllocations(playing);
        playingFrames += playing ? 1 : 0;
        clock.Advance();
        long long before = lr::bench::AllocationCount();
        auto start = std::chrono::steady_clock::now();
        app.StepHeadless();
        auto end = std::chrono::steady_clock::now();
        lr::bench::CountAllocations(false);
        if (lr::bench::AllocationCount() != before) ++allocationFrames;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto q = [&](double f) {
        return sorted[static_cast<size_t>(f * static_cast<double>(sorted.size() - 1))];
    };
    std::printf(
        "gameplay frame (headless, autopilot): median %.3f ms, p99 %.3f ms, max %.3f ms over %lld "
        "frames\n",
        q(0.5), q(0.99), sorted.back(), frames);
    std::printf(
        "heap allocations while playing: %.3f per frame (%lld in %lld frames; %lld frames "
        "allocated,"
        " pools and buffers still growing)\n",
        static_cast<double>(lr::bench::AllocationCount()) /
            static_cast<double>(std::max(1LL, playingFrames)),
        lr::bench::AllocationCount(), playingFrames, allocationFrames);
    // The preference writer may still be replacing its file: what cannot go now is left.
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
