// Rendered frame cost of the real game on the software rasteriser: the "Gameplay" scene with
// its HUD and menus, played by the autopilot, drawn offscreen at 720x1280 (portrait phone)
// with LP_NUM_THREADS=2 unless set otherwise. The systems are the ones the game runs.
//
//   bench_game_frame_bench [warm-up frames] [measured frames] [WIDTHxHEIGHT]
//
// Prints the median, 90th and 99th percentile of the whole frame (frame loop plus the swap,
// which offscreen waits until the frame before is drawn, as in the game: the time from one
// frame to the next), of the frame loop alone, the CPU time of all
// threads per frame (steadier than wall time on a shared machine), the draw calls per
// frame, the same split into frames in play and frames of the other screens (home, revive,
// game over), and the peak resident memory.
// LR_BENCH_PNG=<file> keeps the last frame.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "app/frame_stats.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/image/png.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/storage/preference_store.h"
#include "platform/system/paths.h"
#include "platform/ui/ui_system.h"

using namespace lr;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Quantiles {
    double p50, p90, p99;
};

Quantiles Of(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    return {at(0.5), at(0.9), at(0.99)};
}

// User and system time of every thread of the process so far (the rasteriser's included).
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](timeval t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    int warmup = argc > 1 ? std::max(0, std::atoi(argv[1])) : 300;
    int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 1200;
    WindowOptions options;
    options.width = 720;
    options.height = 1280;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "usage: bench_game_frame_bench [warm-up] [frames] [WIDTHxHEIGHT]\n");
        return 2;
    }
    options.vsync = false;
    options.highDpi = false;
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    auto dir = std::filesystem::temp_directory_path() / "lanerush-game-frame-bench";
    std::filesystem::remove_all(dir);
    SetDataDirectory((dir / "data").string());
    SetCacheDirectory((dir / "cache").string());

    // Built and torn down in the order the game uses: window, engine, systems, scene.
    std::unique_ptr<Window> window = Window::Create(options);
    if (!window) return 1;
    auto audio = std::make_unique<SdlMixerDevice>();
    auto engine = std::make_unique<Engine>();
    engine->SetScreenSize(window->DrawableSize());
    PhysicsSystem physics;
    UiSystem ui;
    RenderSystem render;
    ScreenCapture capture;
    engine->AddSystem(physics);
    engine->AddSystem(ui);
    ui.UseRenderSystem(render);
    engine->AddSystem(render);
    engine->AddSystem(capture);
    GameContent content;
    content.audio = audio.get();
    RegisterScenes(*engine, content);
    Autopilot autopilot(*engine);
    if (!engine->LoadSceneNow("Gameplay")) return 1;

    std::vector<double> total, loop, playingTotal, menuTotal;
    double drawCalls = 0;
    const float dt = 1.0f / 60.0f;
    double cpuAtStart = 0;
    for (int f = 0; f < warmup + frames; ++f) {
        if (f == warmup) cpuAtStart = ProcessCpuMs();
        autopilot.BeforeFrame(engine->GetInput());
        auto start = Clock::now();
        engine->Frame(dt, dt);
        auto looped = Clock::now();
        window->SwapBuffers();
        auto end = Clock::now();
        if (f == 0) audio->Open();
        if (f < warmup) continue;
        total.push_back(Ms(start, end));
        loop.push_back(Ms(start, looped));
        drawCalls += render.DrawCallsLastFrame();
        bool playing =
            GameManager::Instance && GameManager::Instance->GameState() == GameState::Playing;
        (playing ? playingTotal : menuTotal).push_back(Ms(start, end));
    }

    double cpuPerFrame = (ProcessCpuMs() - cpuAtStart) / frames;
    Quantiles t = Of(total), l = Of(loop), p = Of(playingTotal), m = Of(menuTotal);
    std::printf("game_frame_bench: %dx%d, LP_NUM_THREADS=%s, %s\n",
                static_cast<int>(engine->ScreenSize().x), static_cast<int>(engine->ScreenSize().y),
                std::getenv("LP_NUM_THREADS"), window->GlDescription().c_str());
    std::printf("  frame + swap wait: median %.2f ms  p90 %.2f ms  p99 %.2f ms (%d frames)\n",
                t.p50, t.p90, t.p99, frames);
    std::printf("  in play only:      median %.2f ms  p90 %.2f ms  p99 %.2f ms (%zu frames)\n",
                p.p50, p.p90, p.p99, playingTotal.size());
    std::printf("  other screens:     median %.2f ms  p90 %.2f ms  p99 %.2f ms (%zu frames)\n",
                m.p50, m.p90, m.p99, menuTotal.size());
    std::printf("  frame loop alone:  median %.2f ms  p90 %.2f ms  p99 %.2f ms\n", l.p50, l.p90,
                l.p99);
    std::printf("  CPU time of all threads: %.2f ms per frame\n", cpuPerFrame);
    std::printf("  %.1f draw calls per frame, peak RSS %.1f MB\n", drawCalls / frames,
                PeakRssMegabytes());

    if (const char* path = std::getenv("LR_BENCH_PNG")) {
        std::vector<uint8_t> png =
            EncodePng(ScreenCapture::ReadFramebuffer(static_cast<int>(engine->ScreenSize().x),
                                                     static_cast<int>(engine->ScreenSize().y)),
                      PngChannels::Rgb);
        if (FILE* file = std::fopen(path, "wb")) {
            std::fwrite(png.data(), 1, png.size(), file);
            std::fclose(file);
        }
    }

    PreferenceStore::Instance().Save();
    engine.reset();
    ui.DetachRenderSystem();
    audio.reset();
    window.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
