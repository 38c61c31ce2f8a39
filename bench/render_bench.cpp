// Rendered frame cost on the software rasteriser: the demo highway (300 renderers over a few
// meshes and materials), then the same with about 200 particles (fire and smoke on three
// burning cars), then with a full-screen UI on top (a dimming backdrop, a top bar, buttons and
// labels). 1280x720 offscreen with LP_NUM_THREADS=2 unless set otherwise.
//
//   bench_render_bench [frames] [WIDTHxHEIGHT]
//
// Prints the median and 90th percentile frame time (frame loop and swap, which offscreen waits
// until the frame before is drawn, as in the game: the time from one frame to the next) and
// the draw calls per frame of each configuration. LR_BENCH_PNG=<file> keeps the last frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/platform/render/demo_scene.h"
#include "content/effects/particle_presets.h"
#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "support/offscreen_run.h"
#if __has_include("platform/ui/ui_system.h")
// Defined only where the toolkit's header exists. The code that builds, measures and detaches the
// UI hangs on this one macro; without it main prints that this part was not measured.
#define LR_BENCH_HAS_UI 1
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#endif

using namespace lr;

namespace {

// One Measure run: frame times in milliseconds, and averages per measured frame for the two
// counts, which is why these are doubles.
struct Figures {
    double medianMs, p90Ms, drawCalls, particles;
};

// Adds up the live particles of each root and of the effects on objects below it. The roots must
// lie in separate subtrees, or a nested one would be counted twice.
size_t ParticleCount(const std::vector<ParticleEffect*>& roots) {
    size_t n = 0;
    std::vector<ParticleEffect*> all;
    for (ParticleEffect* e : roots) {
        all.clear();
        e->Object().GetComponentsInChildren(all);
        for (ParticleEffect* p : all) n += p->ParticleCount();
    }
    return n;
}

// Runs the engine for 90 unrecorded frames and then `frames` recorded ones. `frames` must be at
// least 1: the percentiles index into the recorded times and the averages divide by it.
Figures Measure(Engine& engine, Window& window, RenderSystem& render, int frames,
                const std::vector<ParticleEffect*>& effects) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    double drawCalls = 0, particles = 0;
    const int warmup = 90;  // lets the effects reach their steady particle count
    for (int f = 0; f < warmup + frames; ++f) {
        auto start = Clock::now();
        // The step is fixed whatever the frame really took, so a slow machine simulates the same
        // motion as a fast one.
        engine.Frame(1.0f / 60.0f);
        window.SwapBuffers();
        double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Warm-up frames run in full but record nothing. At 1/60 s each, the 90 frames give
        // effects switched on just before the call 1.5 s of simulated time.
        if (f < warmup) continue;
        ms.push_back(elapsed);
        // Both counts are gathered after the clock was read, so walking the effects adds nothing
        // to the frame time.
        drawCalls += render.DrawCallsLastFrame();
        particles += static_cast<double>(ParticleCount(effects));
    }
    std::sort(ms.begin(), ms.end());
    // Picks a recorded time without interpolating, rounding the index down: with 300 frames, 0.5
    // gives index 149 and 0.9 gives 269. The times must be sorted first.
    auto at = [&](double q) {
        return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))];
    };
    return {at(0.5), at(0.9), drawCalls / frames, particles / frames};
}

#ifdef LR_BENCH_HAS_UI
// A menu-like screen over the whole window: what a pause or game-over screen draws.
void BuildFullScreenUi(Scene& scene) {
    // The backdrop is created first because elements draw in tree order; everything after it lies
    // on top.
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    // Makes an object under `parent` with its rectangle, and returns it so that the caller can add
    // the graphic.
    auto element = [&](const char* name, SceneObject& parent, UiRect rect) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.AddComponent<UiRect>(rect);
        return o;
    };
    // Used again for the button labels, where it stretches over the button instead of the screen.
    UiRect full;
    full.Stretch();
    element("Backdrop", root, full).AddComponent<UiImage>(Color{0.05f, 0.08f, 0.15f, 0.45f});
    UiRect bar({0.5f, 1}, {0, -60}, {0, 120});
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    element("TopBar", root, bar).AddComponent<UiImage>(Color{1, 1, 1, 0.85f});
    SceneObject& score = element("Score", root, UiRect({0.5f, 1}, {0, -60}, {600, 100}));
    score.AddComponent<UiText>("SCORE 123456", 64, Color::Hex(0x203040));
    for (int i = 0; i < 4; ++i) {
        // The four buttons sit at y = 150, 40, -70 and -180; at 90 high, that leaves gaps of 20
        // between them.
        float y = 150.0f - static_cast<float>(i) * 110.0f;
        SceneObject& button = element("Button", root, UiRect({0.5f, 0.5f}, {0, y}, {460, 90}));
        auto& image = button.AddComponent<UiImage>(Color::Hex(0xf2b632));
        image.cornerRadius = 40;
        SceneObject& label = element("Label", button, full);
        label.AddComponent<UiText>("BUTTON " + std::to_string(i + 1), 44, Color::White())
            .outlineWidth = 2;
    }
    SceneObject& help = element("Help", root, UiRect({0.5f, 0}, {0, 60}, {900, 100}));
    auto& text = help.AddComponent<UiText>(
        "Tap left or right to change lanes. Collect coins, dodge the traffic and keep going "
        "as far as you can.",
        30, Color::White());
    text.wrap = true;
}
#endif

}  // namespace

// Measures one growing scene in a single process, so each printed line includes the load of the
// line before and the cost of a part is the difference between two. Returns 2 for a malformed size
// and 1 when no window can be made.
int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and so becomes 10, which keeps Measure's percentiles
    // and averages defined.
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    // Both numbers must be read: "1920x1080" passes, while "1920" alone converts one value and
    // ends with the usage line.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "usage: bench_render_bench [frames] [WIDTHxHEIGHT]\n");
        return 2;
    }
    // With vsync on, the swap could wait for the display and the figures would show its refresh
    // rate instead of the drawing cost.
    options.vsync = false;
    options.highDpi = false;
    // Must come before the window is created, because the video driver and the rasteriser take
    // these settings from the environment as they start. It also makes sure LP_NUM_THREADS has a
    // value to print below.
    bench::UseOffscreenDefaults();
    std::unique_ptr<Window> window = Window::Create(options);
    if (!window) return 1;

    Engine engine;
    engine.SetScreenSize(window->DrawableSize());
    RenderSystem render;
    engine.AddSystem(render);
    Scene& scene = engine.GetScene();
    demo::DemoScene demo = demo::BuildDemoScene(scene);
    // Fill up to 300 renderers with more roadside trees (same mesh and material).
    MeshRef tree = demo::TreeMesh();
    MaterialRef treeMaterial = demo::MakeMaterial(Color::White());
    // Both counters advance together, so a demo scene that already has 300 renderers gets no more.
    // Even trees go to negative x and odd ones to positive x, 24 to 36 out: i = 7 stands at x =
    // 30, z = 42.
    for (int i = 0; demo.rendererCount < 300; ++i, ++demo.rendererCount)
        demo::AddRenderer(scene, "Tree", tree, treeMaterial,
                          {(i % 2 ? 1.0f : -1.0f) * (24.0f + static_cast<float>(i % 5) * 3.0f), 0,
                           static_cast<float>(i) * 6.0f});
    std::vector<ParticleEffect*> effects;
    // Relies on the demo scene having at least three cars. Each fire is a child of its car, so its
    // position is an offset from the car.
    for (size_t i = 0; i < 3; ++i) {
        SceneObject& fire = scene.CreateObject("Fire", &demo.cars[i]->Object());
        fire.SetLocalPosition({0, 1.1f, 0.8f});
        effects.push_back(&AddFireWithSmoke(fire));
        // Built now but switched off, so that the first measurement shows the scenery alone;
        // `effects` keeps the pointers for switching them on later.
        fire.SetActive(false);
    }

    std::printf("render_bench: %dx%d, LP_NUM_THREADS=%s, %s\n",
                static_cast<int>(engine.ScreenSize().x), static_cast<int>(engine.ScreenSize().y),
                std::getenv("LP_NUM_THREADS"), window->GlDescription().c_str());
    Figures scenery = Measure(engine, *window, render, frames, effects);
    std::printf("  scene (%d renderers, %zu drawn):  median %.2f ms  p90 %.2f ms  %.1f draws\n",
                demo.rendererCount, render.Queue().Instances().size(), scenery.medianMs,
                scenery.p90Ms, scenery.drawCalls);
    for (ParticleEffect* e : effects) e->Object().SetActive(true);
    Figures withFx = Measure(engine, *window, render, frames, effects);
    std::printf("  + %.0f particles:                   median %.2f ms  p90 %.2f ms  %.1f draws\n",
                withFx.particles, withFx.medianMs, withFx.p90Ms, withFx.drawCalls);
#ifdef LR_BENCH_HAS_UI
    // Joins the engine only now, so the two earlier measurements carry none of its cost per frame.
    UiSystem ui;
    engine.AddSystem(ui);
    ui.UseRenderSystem(render);
    BuildFullScreenUi(scene);
    Figures withUi = Measure(engine, *window, render, frames, effects);
    std::printf("  + full-screen UI:                  median %.2f ms  p90 %.2f ms  %.1f draws\n",
                withUi.medianMs, withUi.p90Ms, withUi.drawCalls);
#else
    std::printf("  + full-screen UI: not measured (no UI toolkit in this tree)\n");
#endif

    // Done after all measuring, so reading back and encoding the picture do not touch the figures.
    // A file that cannot be opened leaves the exit code at 0.
    if (const char* path = std::getenv("LR_BENCH_PNG")) {
        std::vector<uint8_t> png =
            EncodePng(ScreenCapture::ReadFramebuffer(static_cast<int>(engine.ScreenSize().x),
                                                     static_cast<int>(engine.ScreenSize().y)),
                      PngChannels::Rgb);
        FILE* f = std::fopen(path, "wb");
        if (f) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
#ifdef LR_BENCH_HAS_UI
    // `ui` was declared after the engine and the renderer and is destroyed before them, so both
    // ties are undone while all three still exist.
    ui.DetachRenderSystem();
    engine.RemoveSystem(ui);
#endif
    return 0;
}
