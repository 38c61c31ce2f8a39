// Drawing cost of the UI alone on the software rasteriser: the game's own screens (home, the
// HUD in play, the revive offer, game over) built and drawn with GL over a cleared offscreen
// framebuffer, each frame finished before the next, with no 3D behind. LP_NUM_THREADS=2
// unless set otherwise.
//
//   bench_ui_draw_bench [frames per screen] [WIDTHxHEIGHT]
//
// Prints per screen the wall time and the CPU time of all threads per frame (the rasteriser's
// included), the draw calls, the triangles and the blended area in screens; for the revive and
// game-over panels, the CPU time of the frame each first shows in and the most of the frames
// before it (from the change of state on, every frame is drawn). The CPU figure
// of two runs with different frame counts, taken under valgrind's callgrind, gives the
// instructions per frame independent of the machine's load; simpler, under
// `valgrind --tool=callgrind --instr-atstart=no` only the timed frames are counted, each
// screen's in a dump of its own (named after it), and an empty frame's (the clear and the
// finish alone, nothing drawn) in a first one.
//
// LR_BENCH_SHOTS=<prefix> keeps the last frame of each screen as <prefix>-<screen>.png.
// LR_BENCH_SCREENS=<list> times only the screens listed (comma-separated numbers, 0 = home,
// 1 = play, 2 = revive, 3 = game over); the others are passed through untimed.
// LR_BENCH_HIDE=<list> leaves out of the timed frames every shown element of those names, and
// with ":text", ":shape" or ":picture" every graphic of that kind, for what each part costs.
// LR_BENCH_TREE=1 prints the shown UI tree of each timed screen (names, kinds, sizes).
// LR_BENCH_BATCHES=1 prints each timed screen's batches (program, blending, texture size,
// triangles, area) and the area per program, blended and not.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/render/gl.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"
#include "screens/menu_controller.h"
#include "screens/revive_controller.h"
#include "screens/ui_manager.h"
#include "support/offscreen_run.h"
#include "support/process_cpu.h"
#include "support/ui_parts.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

using namespace lr;
using lr::bench::ProcessCpuMs;

namespace {

// Area of the triangles of `batch`, in square pixels.
double BatchArea(const UiMesh& mesh, const UiBatch& batch) {
    const std::vector<UiVertex>& v = mesh.Vertices();
    double area = 0;
    for (size_t i = batch.first; i + 2 < batch.first + batch.count; i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area;
}

void PrintBatches(const UiMesh& mesh, Vec2 size) {
    const char* fills[] = {"flat", "rounded", "coverage", "composed", "picture", "rpicture"};
    double blended[6] = {}, opaque[6] = {};
    const double screen = size.x * size.y;
    for (const UiBatch& batch : mesh.Batches()) {
        const double area = BatchArea(mesh, batch);
        const int fill = static_cast<int>(batch.fill);
        (batch.opaque ? opaque : blended)[fill] += area;
        std::printf("    %-9s %-7s", fills[fill], batch.opaque ? "opaque" : "blended");
        if (batch.texture)
            std::printf(" %4dx%-4d", batch.texture->Width(), batch.texture->Height());
        else
            std::printf("          ");
        const Vec2 texels =
            batch.texture ? Vec2{float(batch.texture->Width()), float(batch.texture->Height())}
                          : Vec2{512, 512};
        const UiTexelMapping mapping = MeasureTexelMapping(mesh, batch, texels);
        std::printf(" %4zu tris %.4f screens%s\n", batch.count / 3, area / screen,
                    !DrawsTexture(batch.fill) && batch.fill != UiFill::Coverage &&
                            batch.fill != UiFill::Composed
                        ? ""
                    : mapping.pixelExact ? " exact"
                                         : " filtered");
    }
    for (int fill = 0; fill < 6; ++fill)
        std::printf("    all %-9s blended %.4f opaque %.4f screens\n", fills[fill],
                    blended[fill] / screen, opaque[fill] / screen);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    WindowOptions options;
    options.width = 720;
    options.height = 1280;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "usage: bench_ui_draw_bench [frames per screen] [WIDTHxHEIGHT]\n");
        return 2;
    }
    options.vsync = false;
    options.highDpi = false;
    bench::UseOffscreenDefaults();
    auto dir = bench::UsePrivateDirectories("lanerush-ui-draw-bench");

    std::unique_ptr<Window> window = Window::Create(options);
    if (!window) return 1;
    const Vec2 size = window->DrawableSize();
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    std::printf("ui_draw_bench: %dx%d, LP_NUM_THREADS=%s, %d frames per screen\n", width, height,
                std::getenv("LP_NUM_THREADS"), frames);
    {
        Engine engine;
        UiSystem ui;
        engine.AddSystem(ui);
        engine.SetScreenSize(size);
        RegisterScenes(engine, {});
        if (!engine.LoadSceneNow("Gameplay")) return 1;
        // LR_NO_PREPARE=1 drops every request to prepare a panel before it shows, for the
        // entry frames as they were without.
        const bool noPrepare = std::getenv("LR_NO_PREPARE") != nullptr;
        auto draw = [&] {
            if (noPrepare) engine.GetScene().Extension<UiRegistry>().toPrepare.clear();
            glClearColor(0.35f, 0.55f, 0.4f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.DrawOverlay(engine, width, height);
            glFinish();
        };
        // Every frame is drawn, so a panel's first frame and those that prepare it count: the
        // CPU time of the one it first shows in, and the most of those before.
        double firstShownCpu = 0, mostBeforeCpu = 0;
        auto step = [&](int n, const SceneObject* panel) {
            firstShownCpu = mostBeforeCpu = 0;
            bool shown = false;
            for (int i = 0; i < n; ++i) {
                const double cpu0 = ProcessCpuMs();
                engine.Frame(1.0f / 60.0f);
                draw();
                const double cpu = ProcessCpuMs() - cpu0;
                if (!panel || shown) continue;
                shown = panel->ActiveInHierarchy();
                if (shown)
                    firstShownCpu = cpu;
                else
                    mostBeforeCpu = std::max(mostBeforeCpu, cpu);
            }
        };
        const char* names[] = {"home", "play", "revive", "game over"};
        const char* shots = std::getenv("LR_BENCH_SHOTS");
        const char* timedList = std::getenv("LR_BENCH_SCREENS");
        const std::vector<std::string> timed = bench::SplitList(timedList ? timedList : "0,1,2,3");
        const std::vector<std::string> hide =
            bench::SplitList(std::getenv("LR_BENCH_HIDE") ? std::getenv("LR_BENCH_HIDE") : "");
        const bool tree = std::getenv("LR_BENCH_TREE") != nullptr;
        const bool batches = std::getenv("LR_BENCH_BATCHES") != nullptr;
        step(2, nullptr);
        {
            // What a frame costs with nothing drawn over the clear.
            auto clearOnly = [&] {
                glClearColor(0.35f, 0.55f, 0.4f, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glFinish();
            };
            if (RUNNING_ON_VALGRIND) std::this_thread::sleep_for(std::chrono::seconds(8));
            for (int i = 0; i < 3; ++i) clearOnly();
            CALLGRIND_START_INSTRUMENTATION;
            const double cpu0 = ProcessCpuMs();
            for (int i = 0; i < frames; ++i) clearOnly();
            const double cpu = ProcessCpuMs() - cpu0;
            CALLGRIND_STOP_INSTRUMENTATION;
            CALLGRIND_DUMP_STATS_AT("empty");
            std::printf("  %-10s CPU %6.2f ms per frame (the clear and the finish alone)\n",
                        "empty", cpu / frames);
        }
        for (int screen = 0; screen < 4; ++screen) {
            GameManager* game = GameManager::Instance.Get();
            UIManager* screens = UIManager::Instance.Get();
            if (!game || !screens || !screens->revive || !screens->menu) return 1;
            if (screen == 1) game->PlayingGame();
            if (screen == 2) game->Revive();
            // Game over comes the way the game reaches it: the revive offer skipped, its panel
            // hidden, so the game-over panel shows alone over the road.
            if (screen == 3) screens->revive->SkipBtn();
            const SceneObject* panel = screen == 2   ? screens->revive->reviveUI.Get()
                                       : screen == 3 ? screens->menu->gameOverUI.Get()
                                                     : nullptr;
            // The panels show half a second after the state changes.
            step(screen == 1 ? 30 : 90, panel);
            if (std::find(timed.begin(), timed.end(), std::to_string(screen)) == timed.end())
                continue;
            if (tree) bench::PrintShownTree(engine.GetScene());
            bench::HiddenParts hidden = bench::HideParts(engine.GetScene(), hide);
            // Under valgrind the worker's painting of pictures for later panels would be
            // counted with whichever screen's frames run beside it: it is given time first
            // (here and before the empty frames).
            if (RUNNING_ON_VALGRIND) std::this_thread::sleep_for(std::chrono::seconds(8));
            for (int i = 0; i < 3; ++i) draw();
            CALLGRIND_START_INSTRUMENTATION;
            const double cpu0 = ProcessCpuMs();
            const auto wall0 = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) draw();
            const double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0)
                    .count();
            const double cpu = ProcessCpuMs() - cpu0;
            CALLGRIND_STOP_INSTRUMENTATION;
            CALLGRIND_DUMP_STATS_AT(names[screen]);
            std::printf(
                "  %-10s wall %6.2f ms  CPU %6.2f ms per frame  %d draws  %zu triangles  "
                "%.2f screens blended\n",
                names[screen], wall / frames, cpu / frames, ui.DrawCallsLastFrame(),
                ui.Mesh().TriangleCount(), ui.Mesh().CoveredArea() / (size.x * size.y));
            if (batches) PrintBatches(ui.Mesh(), size);
            if (panel)
                std::printf(
                    "             its first frame: CPU %.2f ms (the frames before: %.2f at most)\n",
                    firstShownCpu, mostBeforeCpu);
            if (shots) {
                std::vector<uint8_t> png =
                    EncodePng(ScreenCapture::ReadFramebuffer(width, height), PngChannels::Rgb);
                std::string path = std::string(shots) + "-" + std::to_string(screen) + ".png";
                if (FILE* file = std::fopen(path.c_str(), "wb")) {
                    std::fwrite(png.data(), 1, png.size(), file);
                    std::fclose(file);
                }
            }
            hidden.Restore();
        }
        engine.RemoveSystem(ui);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
