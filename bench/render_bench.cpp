// Rendered frame cost on the software rasteriser: the demo highway (300 renderers over a few
// meshes and materials), then the same with about 200 particles (fire and smoke on three
// burning cars). 1280x720 offscreen with LP_NUM_THREADS=2 unless set otherwise.
//
//   bench_render_bench [frames] [WIDTHxHEIGHT]
//
// Prints the median and 90th percentile frame time (frame loop, swap and glFinish) and the
// draw calls per frame of each configuration. LR_BENCH_PNG=<file> keeps the last frame.

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/platform/render/demo_scene.h"
#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/render/particle_presets.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"

using namespace lr;

namespace {

struct Figures {
    double medianMs, p90Ms, drawCalls, particles;
};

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

Figures Measure(Engine& engine, Window& window, RenderSystem& render, int frames,
                const std::vector<ParticleEffect*>& effects) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    double drawCalls = 0, particles = 0;
    const int warmup = 90;  // lets the effects reach their steady particle count
    for (int f = 0; f < warmup + frames; ++f) {
        auto start = Clock::now();
        engine.Frame(1.0f / 60.0f);
        window.SwapBuffers();
        glFinish();
        double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (f < warmup) continue;
        ms.push_back(elapsed);
        drawCalls += render.DrawCallsLastFrame();
        particles += static_cast<double>(ParticleCount(effects));
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))];
    };
    return {at(0.5), at(0.9), drawCalls / frames, particles / frames};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "usage: bench_render_bench [frames] [WIDTHxHEIGHT]\n");
        return 2;
    }
    options.vsync = false;
    options.highDpi = false;
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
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
    for (int i = 0; demo.rendererCount < 300; ++i, ++demo.rendererCount)
        demo::AddRenderer(scene, "Tree", tree, treeMaterial,
                          {(i % 2 ? 1.0f : -1.0f) * (24.0f + static_cast<float>(i % 5) * 3.0f), 0,
                           static_cast<float>(i) * 6.0f});
    std::vector<ParticleEffect*> effects;
    for (size_t i = 0; i < 3; ++i) {
        SceneObject& fire = scene.CreateObject("Fire", &demo.cars[i]->Object());
        fire.SetLocalPosition({0, 1.1f, 0.8f});
        effects.push_back(&AddFireWithSmoke(fire));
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
    std::printf("  UI overlay: not measured (no UI toolkit overlay in the tree yet)\n");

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
    return 0;
}
