// A hidden panel made ready before it shows: its glyphs are rasterised over the frames before,
// a little each frame, and the frame that shows it draws the same as one that was not prepared.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"

namespace lr {
namespace {

/// A screen with a score on it and a hidden panel: an outlined title, a label on a scaled
/// node, and a child the panel keeps hidden when it shows.
struct PanelScreen {
    PanelScreen() {
        engine.AddSystem(ui);
        engine.SetScreenSize({720, 1280});
        Build(engine.GetScene());
    }
    ~PanelScreen() { engine.RemoveSystem(ui); }

    void Build(Scene& scene, const char* titleText = "CONTINUE?") {
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Label(canvas, "Score", {0, 500}, "00:01:05", 40);
        panel = &Node(canvas, "Panel", {0, 0});
        UiText& title = Label(*panel, "Title", {0, 300}, titleText, 88);
        title.outlineWidth = 6;
        title.shadowOffset = {0, -4};
        SceneObject& button = Node(*panel, "Button", {0, -100});
        button.SetLocalScale({1.5f, 1.5f, 1});
        Label(button, "Label", {0, 0}, "REVIVE", 42);
        Label(*panel, "Hidden", {0, -300}, "xyzw", 50).Object().SetActive(false);
        panel->SetActive(false);
    }

    SceneObject& Node(SceneObject& parent, const char* name, Vec2 at) {
        SceneObject& o = parent.GetScene().CreateObject(name, &parent);
        o.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, at, Vec2{600, 120});
        return o;
    }
    UiText& Label(SceneObject& parent, const char* name, Vec2 at, const char* text, float size) {
        return Node(parent, name, at).AddComponent<UiText>(text, size, Color::White());
    }
    void Frame() {
        engine.Frame(1.0f / 60.0f);
        ui.BuildMesh(engine, engine.ScreenSize());
    }
    uint64_t Rasterised() { return ui.Text().Atlas().RasterisedCount(); }

    Engine engine;
    UiSystem ui;
    SceneObject* panel = nullptr;
};

/// Each glyph quad of the last frame: where it lands and the atlas texels it draws.
struct DrawnGlyph {
    Vec2 corners[2];
    std::vector<uint8_t> texels;
};

std::vector<DrawnGlyph> DrawnGlyphs(UiSystem& ui) {
    const UiMesh& mesh = ui.Mesh();
    const GlyphAtlas& atlas = ui.Text().Atlas();
    const auto size = static_cast<float>(atlas.Size());
    std::vector<DrawnGlyph> glyphs;
    for (const UiBatch& b : mesh.Batches()) {
        if (b.fill != UiFill::Coverage && b.fill != UiFill::Composed) continue;
        for (size_t i = b.first; i + 6 <= b.first + b.count; i += 6) {
            const UiVertex& a = mesh.Vertices()[i];
            const UiVertex& c = mesh.Vertices()[i + 2];
            DrawnGlyph g{{a.position, c.position}, {}};
            const int x0 = int(a.uv.x * size + 0.5f), y0 = int(a.uv.y * size + 0.5f);
            const int x1 = int(c.uv.x * size + 0.5f), y1 = int(c.uv.y * size + 0.5f);
            for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
                for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x)
                    for (int k = 0; k < 3; ++k)
                        g.texels.push_back(atlas.Pixels()[(size_t(y) * atlas.Size() + x) * 4 + k]);
            glyphs.push_back(std::move(g));
        }
    }
    return glyphs;
}

TEST(PrepareToShow, APreparedPanelShowsTheSameGlyphsAndItsFirstFrameRasterisesNone) {
    PanelScreen prepared, unprepared;
    if (!prepared.ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    prepared.ui.prepareBudgetMs = 0;  // one element a frame: the walk resumes where it stopped
    prepared.Frame();
    unprepared.Frame();

    PrepareToShow(*prepared.panel);
    PrepareToShow(*prepared.panel);  // asked twice, prepared once
    const uint64_t before = prepared.Rasterised();
    int frames = 0;
    while (UiSystem::PanelsToPrepare(prepared.engine) > 0 && frames < 20) {
        prepared.Frame();
        ++frames;
    }
    EXPECT_EQ(UiSystem::PanelsToPrepare(prepared.engine), 0u);
    EXPECT_EQ(frames, 4) << "the panel, its title, the button and its label, one a frame";
    EXPECT_GT(prepared.Rasterised(), before);
    EXPECT_FALSE(prepared.panel->ActiveSelf()) << "preparing shows nothing";

    prepared.panel->SetActive(true);
    unprepared.panel->SetActive(true);
    const uint64_t ready = prepared.Rasterised();
    prepared.Frame();
    unprepared.Frame();
    EXPECT_EQ(prepared.Rasterised(), ready) << "the first frame found every glyph ready";
    // The child kept hidden was not prepared: both atlases hold the same glyphs.
    EXPECT_EQ(prepared.ui.Text().Atlas().GlyphCount(), unprepared.ui.Text().Atlas().GlyphCount());

    std::vector<DrawnGlyph> a = DrawnGlyphs(prepared.ui), b = DrawnGlyphs(unprepared.ui);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 8u + 9u + 6u);
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].corners[0], b[i].corners[0]);
        EXPECT_EQ(a[i].corners[1], b[i].corners[1]);
        EXPECT_EQ(a[i].texels, b[i].texels);
    }
}

TEST(PrepareToShow, APanelTooBigForTheAtlasLeavesItAsItWasAndTheScreenWhole) {
    PanelScreen screen;
    if (!screen.ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // On screen, glyphs that fill most of the atlas; the panel's would need as much again.
    screen.Label(*screen.engine.GetScene().Find("Canvas"), "Big", {0, -500}, "ABCDEFGHIJ", 150);
    screen.Frame();
    const size_t onScreen = DrawnGlyphs(screen.ui).size();
    const int atlasSize = screen.ui.Text().Atlas().Size();
    UiText& huge = screen.Label(*screen.panel, "Huge", {0, 0}, "KLMNOPQRST", 150);
    PrepareToShow(*screen.panel);
    for (int f = 0; f < 10; ++f) {
        screen.Frame();
        EXPECT_EQ(DrawnGlyphs(screen.ui).size(), onScreen) << "frame " << f;
    }
    EXPECT_EQ(UiSystem::PanelsToPrepare(screen.engine), 0u) << "given up, not retried forever";
    EXPECT_EQ(screen.ui.Text().Atlas().Size(), atlasSize) << "preparing never grows the atlas";
    // Shown, its frame makes the room as before (a larger atlas here) and draws it all.
    screen.panel->SetActive(true);
    screen.Frame();
    EXPECT_GT(DrawnGlyphs(screen.ui).size(), onScreen + huge.text.size());
    EXPECT_GT(screen.ui.Text().Atlas().Size(), atlasSize);
}

TEST(PrepareToShow, ANewSceneStartsItsPanelsFromTheBeginning) {
    PanelScreen screen;
    if (!screen.ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    screen.ui.prepareBudgetMs = 0;
    screen.Frame();
    PrepareToShow(*screen.panel);
    screen.Frame();
    screen.Frame();  // two elements of the panel prepared, the scene goes
    // The next scene's panel has a title of other letters, its first elements' glyphs are new.
    screen.engine.RegisterScene("Next", [&](Scene& scene) { screen.Build(scene, "GAME OVER"); });
    ASSERT_TRUE(screen.engine.LoadSceneNow("Next"));
    screen.Frame();
    PrepareToShow(*screen.panel);
    for (int f = 0; f < 20 && UiSystem::PanelsToPrepare(screen.engine) > 0; ++f) screen.Frame();
    screen.panel->SetActive(true);
    const uint64_t ready = screen.Rasterised();
    screen.Frame();
    EXPECT_EQ(screen.Rasterised(), ready);
}

TEST(PrepareToShow, APanelGoneBeforeItsTurnIsDropped) {
    PanelScreen screen;
    if (!screen.ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    PrepareToShow(*screen.panel);
    screen.engine.GetScene().DestroyImmediate(*screen.panel);
    screen.Frame();
    EXPECT_EQ(UiSystem::PanelsToPrepare(screen.engine), 0u);
}

}  // namespace
}  // namespace lr
