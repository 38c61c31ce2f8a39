// Rendered frame cost of the real game on the software rasteriser: the "Gameplay" scene with
// its HUD and menus, drawn offscreen at 720x1280 (portrait phone) with LP_NUM_THREADS=2 unless
// set otherwise. The systems are the ones the game runs. The autopilot looks at the home
// screen for a few seconds, then plays; every run is ended after `play` seconds by a fatal hit,
// so the revive offer and the game-over screen are measured too before the next run starts.
//
//   bench_game_frame_bench [warm-up frames] [measured frames] [WIDTHxHEIGHT] [play seconds]
//
// Prints, for all frames and for each screen (home, play, revive, game over), the median and
// 99th percentile and the longest of the whole frame (frame loop plus the swap, which offscreen
// waits until the frame before is drawn, as in the game: the time from one frame to the next);
// the frame loop alone; the CPU time of all threads per frame (steadier than wall time on a
// shared machine; also per screen); the draw calls per frame; every frame over 33 ms after the
// first second, and the five longest frame loops, each split into the engine's phases (the
// render phase into the 3D scene and the UI over it) beside the frame-loop thread's own CPU
// time, which tells work from waiting for the rasteriser; each crash capture's frame and the
// longest of the four after it (where its pixels come back); the time to the first frame on screen
// and the peak resident memory, split at its highest point (with the frame and screen it came in)
// into anonymous memory and mapped files (the rasteriser's code among them), and the heap
// allocator's blocks in use against the free room it keeps between them.
// LR_BENCH_NO_UI=1 draws the 3D scene without the UI over it. LR_BENCH_FRAMES=<file> writes one
// line per measured frame (screen, whole frame, loop, the loop thread's and all threads' CPU, the
// phases, draws and GPU uploads) for finding which frames make a screen's slowest percent.
// LR_BENCH_PNG=<file> keeps the last frame; LR_BENCH_SHOTS=<prefix> keeps a frame of each
// screen, 1.5 s after it appears, as <prefix>-<frame>.png.
// A frame whose picture would be the one on screen is not drawn nor swapped, as in the game;
// every frame is still timed (a reused frame costs its logic, layout and the signature), and
// each screen also lists how many frames it drew and reused and the times of the drawn ones
// alone. LR_BENCH_DRAW_ALL=1 draws every frame (the figures of a build without reuse).
// The offscreen surface keeps its pixels, so a drawn frame redraws only the part that changed;
// each screen lists the frames drawn in part and the share of the screen they drew.
// LR_BENCH_NO_DAMAGE=1 draws every drawn frame whole (before/after pairs in one build).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/frame_stats.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/image/png.h"
#include "platform/physics/physics_system.h"
#include "platform/render/damage_region.h"
#include "platform/render/draw_state_log.h"
#include "platform/render/frame_signature.h"
#include "platform/render/gl_device.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/storage/preference_store.h"
#include "platform/system/clock.h"
#include "platform/system/heap.h"
#include "platform/ui/ui_system.h"
#include "player/player_controller.h"
#include "support/memory_split.h"
#include "support/offscreen_run.h"
#include "support/process_cpu.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

using namespace lr;
using lr::bench::ProcessCpuMs;

namespace {

using SteadyClock = std::chrono::steady_clock;

double Ms(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Quantiles {
    double p50, p99, max;
};

Quantiles Of(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    return {at(0.5), at(0.99), v.back()};
}

void SaveFrame(Engine& engine, const std::string& path) {
    std::vector<uint8_t> png =
        EncodePng(ScreenCapture::ReadFramebuffer(static_cast<int>(engine.ScreenSize().x),
                                                 static_cast<int>(engine.ScreenSize().y)),
                  PngChannels::Rgb);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}

const char* const kScreenNames[] = {"home", "play", "revive", "game over"};

/// The first overlay: marks the moment the 3D scene (and the crash capture's read-back) is done
/// and the UI is built over it, to tell the two apart in a slow frame. It draws nothing, so it
/// adds nothing to the frame's signature.
class OverlayMark final : public OverlayDrawer {
  public:
    void BuildOverlay(Engine&, int, int, FrameSignature&) override { at = SteadyClock::now(); }
    void DrawOverlay(Engine&, int, int) override {}
    void AddDamage(DamageRegion&) override {}
    SteadyClock::time_point at;
};

/// Where one frame loop's time went, in milliseconds.
struct LoopSplit {
    Engine::PhaseTimes phases{};
    double startS = 0, endS = 0;  ///< the loop on the monotonic clock, in seconds
    double scene = 0;  ///< of the render phase: up to the UI (effects, the 3D scene, read-back)
    double cpu = 0;    ///< CPU time of the frame-loop thread: the rest was waiting or preempted
};

void PrintSplit(const LoopSplit& s) {
    using P = Engine::Phase;
    auto at = [&](P p) { return s.phases[static_cast<size_t>(p)]; };
    std::printf(
        "input %.1f, physics %.1f, starts %.1f, updates %.1f, routines %.1f, 3D %.1f, UI %.1f, "
        "end %.1f, cleanup %.1f; on the CPU %.1f",
        at(P::Input), at(P::Physics), at(P::FirstFrame), at(P::EveryFrame), at(P::Routines),
        s.scene, at(P::Render) - s.scene, at(P::EndOfFrame), at(P::Cleanup), s.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBlocksOutOfTheHeap();  // as the game's own start does
    auto startedAt = SteadyClock::now();
    int warmup = argc > 1 ? std::max(0, std::atoi(argv[1])) : 60;
    int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2400;
    WindowOptions options;
    options.width = 720;
    options.height = 1280;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr,
                     "usage: bench_game_frame_bench [warm-up] [frames] [WIDTHxHEIGHT] "
                     "[play seconds]\n");
        return 2;
    }
    double playSeconds = argc > 4 ? std::max(1.0, std::atof(argv[4])) : 12.0;
    options.vsync = false;
    options.highDpi = false;
    bench::UseOffscreenDefaults();
    // LR_BENCH_SEED=<n>: the game's random seeds come from a clock at tick n that moves 16 ms a
    // frame, so every run meets the same traffic (for instruction counts of two builds).
    std::unique_ptr<FakeClock> seededClock;
    if (const char* seed = std::getenv("LR_BENCH_SEED")) {
        seededClock = std::make_unique<FakeClock>(static_cast<int64_t>(std::time(nullptr)));
        seededClock->SetTickMilliseconds(std::atoll(seed));
        lr::Clock::Override(seededClock.get());
    }
    auto dir = bench::UsePrivateDirectories("lanerush-game-frame-bench");

    // LR_BENCH_DRAW_STATES=1 lists each GL draw state with the frame and draw that first met it.
    const bool listStates = std::getenv("LR_BENCH_DRAW_STATES") != nullptr;
    DrawStateLog::SetEnabled(listStates);
    // Built and torn down in the order the game uses: window, engine, systems, scene.
    std::unique_ptr<Window> window = Window::Create(options);
    if (!window) return 1;
    auto windowMade = SteadyClock::now();
    auto audio = std::make_unique<SdlMixerDevice>();
    auto engine = std::make_unique<Engine>();
    engine->SetScreenSize(window->DrawableSize());
    engine->SetSurfaceKeepsPixels(window->KeepsPixels());
    PhysicsSystem physics;
    UiSystem ui;
    RenderSystem render;
    if (std::getenv("LR_BENCH_DRAW_ALL")) render.longestReuseSeconds = 0;
    if (std::getenv("LR_BENCH_NO_DAMAGE")) render.damageRedraw = false;
    ScreenCapture capture;
    engine->AddSystem(physics);
    engine->AddSystem(ui);
    OverlayMark sceneDrawn;
    render.AddOverlay(sceneDrawn);
    // LR_BENCH_NO_UI=1 lays the UI out but draws none of it: the 3D scene's own figures.
    const bool drawUi = !std::getenv("LR_BENCH_NO_UI");
    if (drawUi) ui.UseRenderSystem(render);
    // LR_BENCH_NO_OCCLUSION=1 draws the 3D in the rows the UI covers edge to edge too (under
    // the banner), for before/after pairs in one build.
    if (std::getenv("LR_BENCH_NO_OCCLUSION")) render.SetOverlayOcclusion(false);
    engine->AddSystem(render);
    engine->AddSystem(capture);
    GameContent content;
    content.audio = audio.get();
    RegisterScenes(*engine, content);
    AutopilotPauses pauses;
    pauses.home = 4.0;
    pauses.revive = 3.0;
    pauses.gameOver = 4.0;
    Autopilot autopilot(*engine, pauses);
    auto loadStarts = SteadyClock::now();
    if (!engine->LoadSceneNow("Gameplay")) return 1;
    auto loaded = SteadyClock::now();
    LoopSplit firstSplit;
    double firstLoopMs = 0, firstSwapMs = 0;

    std::vector<double> total, loop, byScreen[4], loopByScreen[4], drawnByScreen[4];
    int reusedByScreen[4] = {}, inPartByScreen[4] = {};
    double partShareByScreen[4] = {};
    double cpuByScreen[4] = {}, drawsByScreen[4] = {};
    struct Spike {
        int frame;
        double ms;
        int screen;
        LoopSplit split;
    };
    std::vector<Spike> spikes, longestLoops;
    // The frame that takes the crash capture and the four after it (where its pixels come back).
    struct CaptureFrames {
        int frame;
        double loopMs, ms, laterLoopMs = 0, laterMs = 0;
    };
    std::vector<CaptureFrames> captures;
    double drawCalls = 0, firstFrameMs = 0;
    const float dt = 1.0f / 60.0f;
    double cpuAtStart = 0, playingSince = -1, screenSince = 0;
    int lastScreen = -1;
    bool shotTaken = false;
    const char* shots = std::getenv("LR_BENCH_SHOTS");
    bench::PeakMemorySplit memory;
    int dumpedScreen = -1;
    FILE* frameLog = nullptr;
    if (const char* path = std::getenv("LR_BENCH_FRAMES")) {
        frameLog = std::fopen(path, "w");
        if (frameLog)
            std::fprintf(frameLog,
                         "frame,screen,ms,loop,loopCpu,allCpu,input,physics,starts,updates,"
                         "routines,scene,ui,end,cleanup,draws,uploads,triangles,vertices,instances,"
                         "startS,drawnShare\n");
    }
    int uploadsBefore = 0;
    int peakFrame = 0, peakScreen = 0;
    for (int f = 0; f < warmup + frames; ++f) {
        if (f == warmup) cpuAtStart = ProcessCpuMs();
        GameManager* gm = GameManager::Instance.Get();
        GameState state = gm ? gm->GameState() : GameState::Prepare;
        double now = engine->Time().time;
        if (state != GameState::Playing) {
            playingSince = -1;
        } else if (playingSince < 0) {
            playingSince = now;
        } else if (now - playingSince >= playSeconds && PlayerController::Instance) {
            // A hit no car survives: the run ends here, the screens after it are measured.
            PlayerController::Instance->TakeDamage(1e9f);
        }
        if (seededClock) seededClock->Advance(16);
        // Under callgrind each screen's frames are a dump of their own, named after it.
        if (f == 1) CALLGRIND_DUMP_STATS_AT("load and first frame");
        if (f > 0 && static_cast<int>(state) != dumpedScreen) {
            if (dumpedScreen >= 0) CALLGRIND_DUMP_STATS_AT(kScreenNames[dumpedScreen]);
            dumpedScreen = static_cast<int>(state);
        }
        autopilot.BeforeFrame(engine->GetInput());
        ShareManager* share = ShareService();
        bool captureSettled = share && share->ScreenshotSettled();
        double cpuBefore = ProcessCpuMs(), threadCpuBefore = bench::ThreadCpuMs();
        auto start = SteadyClock::now();
        engine->Frame(dt, dt);
        auto looped = SteadyClock::now();
        double loopCpu = bench::ThreadCpuMs() - threadCpuBefore;
        const bool drawn = engine->PictureDrawn();
        if (drawn) window->SwapBuffers();
        auto end = SteadyClock::now();
        LoopSplit split;
        split.phases = engine->LastFramePhaseMs();
        split.cpu = loopCpu;
        split.startS = std::chrono::duration<double>(start.time_since_epoch()).count();
        split.endS = std::chrono::duration<double>(looped.time_since_epoch()).count();
        split.scene = split.phases[static_cast<size_t>(Engine::Phase::Render)] -
                      Ms(sceneDrawn.at, looped) +
                      split.phases[static_cast<size_t>(Engine::Phase::EndOfFrame)] +
                      split.phases[static_cast<size_t>(Engine::Phase::Cleanup)];
        const double loopMs = Ms(start, looped), wholeMs = Ms(start, end);
        if (!captures.empty() && f - captures.back().frame <= 4) {
            captures.back().laterLoopMs = std::max(captures.back().laterLoopMs, loopMs);
            captures.back().laterMs = std::max(captures.back().laterMs, wholeMs);
        }
        if (captureSettled && share == ShareService() && !share->ScreenshotSettled())
            captures.push_back({f, loopMs, wholeMs});
        if (f == 0) {
            firstFrameMs = Ms(startedAt, end);
            firstLoopMs = Ms(start, looped);
            firstSwapMs = Ms(looped, end);
            firstSplit = split;
            audio->Open();
        }
        if (f % 10 == 0 && memory.Sample()) {
            peakFrame = f;
            peakScreen = static_cast<int>(state);
        }
        int uploads = render.Renderer() ? render.Renderer()->Device().UploadCount() : 0;
        if (frameLog && f >= warmup) {
            size_t triangles = 0, vertices = 0, instances = render.Queue().Instances().size();
            for (const auto* list : {&render.Queue().Opaque(), &render.Queue().Blended()})
                for (const DrawBatch& b : *list) {
                    triangles += b.mesh->TriangleCount() * b.instanceCount;
                    if (b.mesh->gpu)
                        vertices += static_cast<size_t>(b.mesh->gpu->vertexCount) * b.instanceCount;
                }
            using P = Engine::Phase;
            auto at = [&](P p) { return split.phases[static_cast<size_t>(p)]; };
            std::fprintf(frameLog,
                         "%d,%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,"
                         "%d,%d,%zu,%zu,%zu,%.6f,%.3f\n",
                         f, kScreenNames[static_cast<int>(state)], wholeMs, loopMs, loopCpu,
                         ProcessCpuMs() - cpuBefore, at(P::Input), at(P::Physics),
                         at(P::FirstFrame), at(P::EveryFrame), at(P::Routines), split.scene,
                         at(P::Render) - split.scene, at(P::EndOfFrame), at(P::Cleanup),
                         render.DrawCallsLastFrame(), uploads - uploadsBefore, triangles, vertices,
                         instances, split.startS, drawn ? render.LastFrameDrawnShare() : 0.0f);
        }
        uploadsBefore = uploads;
        if (f < warmup) continue;
        double ms = Ms(start, end);
        total.push_back(ms);
        loop.push_back(Ms(start, looped));
        drawCalls += render.DrawCallsLastFrame();
        int screen = static_cast<int>(state);
        byScreen[screen].push_back(ms);
        if (drawn)
            drawnByScreen[screen].push_back(ms);
        else
            ++reusedByScreen[screen];
        if (drawn && render.LastFrameDrawnShare() < 1.0f) {
            ++inPartByScreen[screen];
            partShareByScreen[screen] += render.LastFrameDrawnShare();
        }
        cpuByScreen[screen] += ProcessCpuMs() - cpuBefore;
        drawsByScreen[screen] += render.DrawCallsLastFrame();
        loopByScreen[screen].push_back(Ms(start, looped));
        if (screen != lastScreen) {
            lastScreen = screen;
            screenSince = now;
            shotTaken = false;
        }
        // A frame that was not drawn has no picture in the buffer: the next one is drawn.
        if (shots && !shotTaken && now - screenSince >= 1.5) {
            if (drawn) {
                shotTaken = true;
                SaveFrame(*engine, std::string(shots) + "-" + std::to_string(f) + ".png");
            } else {
                engine->RequestFreshPicture();
            }
        }
        if (f + 2 == warmup + frames && std::getenv("LR_BENCH_PNG")) engine->RequestFreshPicture();
        if (ms > 33.0 && f >= 60) spikes.push_back({f, ms, screen, split});
        if (f >= 60) longestLoops.push_back({f, Ms(start, looped), screen, split});
    }

    double cpuPerFrame = (ProcessCpuMs() - cpuAtStart) / frames;
    Quantiles t = Of(total), l = Of(loop);
    std::printf("game_frame_bench: %dx%d, LP_NUM_THREADS=%s, %s\n",
                static_cast<int>(engine->ScreenSize().x), static_cast<int>(engine->ScreenSize().y),
                std::getenv("LP_NUM_THREADS"), window->GlDescription().c_str());
    std::printf("  frame + swap wait: median %6.2f ms  p99 %6.2f ms  max %6.2f ms (%d frames)\n",
                t.p50, t.p99, t.max, frames);
    for (int s = 0; s < 4; ++s) {
        Quantiles q = Of(byScreen[s]), ql = Of(loopByScreen[s]), qd = Of(drawnByScreen[s]);
        std::printf(
            "  %-17s median %6.2f ms  p99 %6.2f ms  max %6.2f ms (%zu frames; loop "
            "alone median %.2f p99 %.2f ms, CPU %.2f ms, %.1f draws)\n",
            (std::string(kScreenNames[s]) + ":").c_str(), q.p50, q.p99, q.max, byScreen[s].size(),
            ql.p50, ql.p99, cpuByScreen[s] / std::max<size_t>(byScreen[s].size(), 1),
            drawsByScreen[s] / std::max<size_t>(byScreen[s].size(), 1));
        std::printf(
            "  %-17s %zu drawn, %d reused (nothing drawn or swapped); drawn frames alone: median "
            "%6.2f ms  p99 %6.2f ms\n",
            "", drawnByScreen[s].size(), reusedByScreen[s], qd.p50, qd.p99);
        std::printf("  %-17s %d drawn in part, on average %.1f%% of the screen\n", "",
                    inPartByScreen[s],
                    100.0 * partShareByScreen[s] / std::max(inPartByScreen[s], 1));
    }
    std::printf("  frame loop alone:  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", l.p50, l.p99,
                l.max);
    std::printf("  CPU time of all threads: %.2f ms per frame\n", cpuPerFrame);
    std::printf("  frames reused (not drawn nor swapped): %lld of %d; signature %zu bytes last\n",
                static_cast<long long>(render.FramesReused()), warmup + frames,
                render.SignatureBytes());
    std::printf("  %.1f draw calls per frame, peak RSS %.1f MB, first frame on screen %.0f ms\n",
                drawCalls / frames, PeakRssMegabytes(), firstFrameMs);
    std::printf("  first frame: window %.0f ms, systems %.0f, scene build %.0f, frame loop %.0f (",
                Ms(startedAt, windowMade), Ms(windowMade, loadStarts), Ms(loadStarts, loaded),
                firstLoopMs);
    PrintSplit(firstSplit);
    std::printf("), its swap %.0f\n", firstSwapMs);
    // The rasteriser's code is mapped whatever the game does; what the game controls is the
    // anonymous part (its own heap and the rasteriser's buffers, textures and shaders).
    const bench::MemorySplit& split = memory.AtPeak();
    std::printf(
        "  at the resident peak (frame %d, %s): %.1f MB = %.1f anonymous (heap, stacks) + %.1f "
        "mapped files (%.1f the rasteriser's code: LLVM and the Mesa driver, %.1f this "
        "executable, %.1f written copies of libraries' data); the allocator's blocks in use "
        "%.1f MB, free between them %.1f\n",
        peakFrame, kScreenNames[peakScreen], split.totalMb, split.anonymousMb, split.fileMb,
        split.rasteriserCodeMb, split.gameCodeMb, split.fileCopiedMb, split.heapInUseMb,
        split.heapFreeMb);
    std::printf("  frames over 33 ms after the first second: %zu", spikes.size());
    for (size_t i = 0; i < spikes.size() && i < 8; ++i)
        std::printf("%s#%d %.0f ms (%s)", i ? ", " : " - ", spikes[i].frame, spikes[i].ms,
                    kScreenNames[spikes[i].screen]);
    std::printf("\n");
    std::printf("  crash capture frames (loop / whole frame; the longest of the next four):");
    for (const CaptureFrames& c : captures)
        std::printf(" #%d %.1f / %.1f ms; %.1f / %.1f", c.frame, c.loopMs, c.ms, c.laterLoopMs,
                    c.laterMs);
    std::printf("\n");
    // The frame loop alone, without the swap: its spikes stand out on a loaded machine, where
    // the swap wait of every frame moves with the other work.
    std::sort(longestLoops.begin(), longestLoops.end(),
              [](const Spike& a, const Spike& b) { return a.ms > b.ms; });
    std::printf("  longest frame loops after the first second:");
    for (size_t i = 0; i < longestLoops.size() && i < 5; ++i)
        std::printf("%s#%d %.0f ms (%s)", i ? ", " : " ", longestLoops[i].frame, longestLoops[i].ms,
                    kScreenNames[longestLoops[i].screen]);
    std::printf("\n");
    // LR_BENCH_LOOPS=n lists the n longest with their times on the monotonic clock, to be
    // matched with a profile recorded on that clock (perf record -k CLOCK_MONOTONIC).
    const char* listed = std::getenv("LR_BENCH_LOOPS");
    size_t listedLoops = listed ? static_cast<size_t>(std::max(0, std::atoi(listed))) : 5;
    for (size_t i = 0; i < longestLoops.size() && i < listedLoops; ++i) {
        const Spike& s = longestLoops[i];
        std::printf("    #%d %.1f ms (%s): ", s.frame, s.ms, kScreenNames[s.screen]);
        PrintSplit(s.split);
        if (listed) std::printf(" [%.6f %.6f]", s.split.startS, s.split.endS);
        std::printf("\n");
    }

    if (listStates) {
        std::printf("  draw states, by the frame that first met them:\n");
        for (const DrawStateLog::Entry& e : DrawStateLog::Entries())
            std::printf("    frame %d, %s%s, %.1f ms: %s\n", e.frame, e.site.c_str(),
                        e.warmUp ? " (warm-up)" : "", e.drawMs, e.state.Describe().c_str());
    }
    if (dumpedScreen >= 0) CALLGRIND_DUMP_STATS_AT(kScreenNames[dumpedScreen]);
    if (const char* path = std::getenv("LR_BENCH_PNG")) SaveFrame(*engine, path);
    if (frameLog) std::fclose(frameLog);

    PreferenceStore::Instance().Save();
    engine.reset();
    if (drawUi) ui.DetachRenderSystem();
    audio.reset();
    window.reset();
    std::filesystem::remove_all(dir);
    lr::Clock::Override(nullptr);
    return 0;
}
