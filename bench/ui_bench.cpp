// CPU cost of the UI per frame: building the triangles of a menu screen (layout, text, shapes)
// and the input phase with and without a press; building those of the game's own screens
// (home, the HUD in play, the revive offer, game over), with the blended area they cover. No
// GL: what the UI costs before drawing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/system/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace lr;

namespace {

// A game-over screen: backdrop, top bar with score and coins, a health bar, a title, six
// buttons with labels.
void BuildMenu(Scene& scene) {
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto element = [&](const char* name, SceneObject& parent, UiRect rect) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.AddComponent<UiRect>(rect);
        return o;
    };
    UiRect full;
    full.Stretch();
    element("Backdrop", root, full).AddComponent<UiImage>(Color{0, 0, 0, 0.4f});
    SceneObject& bar = element("Bar", root, UiRect({0.5f, 1}, {0, -60}, {720, 120}));
    bar.AddComponent<UiImage>(Color{1, 1, 1, 0.8f});
    element("Score", bar, full).AddComponent<UiText>("00:02:05", 56, Color::Black()).bold = true;
    element("Coins", bar, UiRect({1, 0.5f}, {-100, 0}, {180, 60}))
        .AddComponent<UiText>("1250", 40, Color::Black());
    auto& health = element("Health", root, UiRect({0.5f, 1}, {0, -160}, {500, 40}))
                       .AddComponent<UiImage>(Color::Hex(0x4cd964));
    health.cornerRadius = 20;
    health.fillMethod = FillMethod::Horizontal;
    health.fillAmount = 0.6f;
    element("Title", root, UiRect({0.5f, 0.75f}, {0, 0}, {680, 140}))
        .AddComponent<UiText>("LANERUSH", 100, Color::White())
        .outlineWidth = 4;
    for (int i = 0; i < 6; ++i) {
        SceneObject& b =
            element("Button", root, UiRect({0.5f, 0.5f}, {0, 100.0f - i * 110.0f}, {420, 90}));
        b.AddComponent<UiImage>(Color::Hex(0xff9f1c)).cornerRadius = 30;
        b.AddComponent<UiButton>();
        element("Label", b, full)
            .AddComponent<UiText>("BUTTON " + std::to_string(i), 44, Color::White());
    }
}

void BM_BuildMenuMesh(benchmark::State& state) {
    Engine engine;
    UiSystem ui;
    engine.AddSystem(ui);
    BuildMenu(engine.GetScene());
    if (!ui.Text().HasFont()) state.SkipWithError("DejaVu Sans is not installed");
    ui.BuildMesh(engine, {720, 1280});  // warm the glyph atlas
    for (auto _ : state) {
        ui.BuildMesh(engine, {720, 1280});
        benchmark::DoNotOptimize(ui.Mesh().Vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(ui.Mesh().TriangleCount());
    engine.RemoveSystem(ui);
}
BENCHMARK(BM_BuildMenuMesh);

void BM_InputPhase(benchmark::State& state) {
    Engine engine;
    UiSystem ui;
    engine.AddSystem(ui);
    BuildMenu(engine.GetScene());
    const bool press = state.range(0) != 0;
    for (auto _ : state) {
        if (press) {
            engine.GetInput().FeedPointerDown({360, 540});
            engine.GetInput().FeedPointerUp({360, 540});
        }
        engine.GetInput().BeginFrame();
        ui.OnInput(engine);
    }
    engine.RemoveSystem(ui);
}
BENCHMARK(BM_InputPhase)->Arg(0)->Arg(1);

// The "Gameplay" scene headless, on the screen of `state.range(0)` (a GameState).
void BM_GameplayScreenMesh(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lanerush-ui-bench-" + std::to_string(getpid()));
    SetDataDirectory((dir / "data").string());
    SetCacheDirectory((dir / "cache").string());
    {
        Engine engine;
        UiSystem ui;
        engine.AddSystem(ui);
        engine.SetScreenSize({720, 1280});
        RegisterScenes(engine, {});
        if (!engine.LoadSceneNow("Gameplay")) state.SkipWithError("no Gameplay scene");
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
        };
        frames(2);
        GameManager* game = GameManager::Instance.Get();
        const auto screen = static_cast<GameState>(state.range(0));
        if (game && screen != GameState::Prepare) {
            game->PlayingGame();
            frames(30);
            if (screen == GameState::Revive) game->Revive();
            if (screen == GameState::GameOver) game->GameOver();
            frames(90);  // the panels show half a second after the state changes
        }
        ui.BuildMesh(engine, {720, 1280});
        for (auto _ : state) {
            ui.BuildMesh(engine, {720, 1280});
            benchmark::DoNotOptimize(ui.Mesh().Vertices().data());
        }
        state.counters["triangles"] = static_cast<double>(ui.Mesh().TriangleCount());
        state.counters["screens blended"] = ui.Mesh().CoveredArea() / (720.0 * 1280.0);
        state.counters["batches"] = static_cast<double>(ui.Mesh().Batches().size());
        engine.RemoveSystem(ui);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayScreenMesh)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
