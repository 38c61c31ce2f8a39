// Text labels laid out into glyph quads (no GL needed): placement, sharpness, wrapping,
// effects, world labels and the missing-font path.

#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/render/camera.h"
#include "platform/system/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text_3d.h"
#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

struct Quad {
    Rect screen;
    Rect uv;
};

std::vector<Quad> GlyphQuads(const UiMesh& mesh) {
    std::vector<Quad> quads;
    for (const UiBatch& b : mesh.Batches()) {
        if (b.fill != UiFill::Coverage && b.fill != UiFill::Composed) continue;
        for (size_t i = b.first; i + 6 <= b.first + b.count; i += 6) {
            const UiVertex& a = mesh.Vertices()[i];
            const UiVertex& c = mesh.Vertices()[i + 2];
            quads.push_back({{a.position, c.position}, {a.uv, c.uv}});
        }
    }
    return quads;
}

Rect Bounds(const std::vector<Quad>& quads) {
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Quad& q : quads) {
        r.min = {std::min(r.min.x, q.screen.min.x), std::min(r.min.y, q.screen.min.y)};
        r.max = {std::max(r.max.x, q.screen.max.x), std::max(r.max.y, q.screen.max.y)};
    }
    return r;
}

class TextTest : public UiFixture {
  protected:
    void SetUp() override {
        if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
        canvas = &MakeCanvas({720, 1280});
        SceneObject& o = MakeRect(*canvas, "Score", {0.5f, 0.5f}, {0, 0}, {400, 100});
        label = &o.AddComponent<UiText>("00:02:05", 40, Color::Black());
    }
    std::vector<Quad> Build() {
        ui.BuildMesh(engine, engine.ScreenSize());
        return GlyphQuads(ui.Mesh());
    }
    SceneObject* canvas = nullptr;
    UiText* label = nullptr;
};

TEST_F(TextTest, GlyphsSitInsideTheLabelOnWholePixelsAtTheirScreenSize) {
    for (Vec2 screen : {Vec2{720, 1280}, Vec2{1440, 2560}, Vec2{1280, 720}}) {
        engine.SetScreenSize(screen);
        std::vector<Quad> quads = Build();
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        ASSERT_EQ(quads.size(), 8u);  // one per character
        Rect rect = label->Object().GetComponent<UiRect>()->ScreenRect();
        Rect b = Bounds(quads);
        EXPECT_GE(b.min.x, rect.min.x);
        EXPECT_LE(b.max.x, rect.max.x);
        EXPECT_GE(b.min.y, rect.min.y);
        EXPECT_LE(b.max.y, rect.max.y);
        // Centred both ways (to within a couple of pixels of rounding).
        EXPECT_NEAR(b.Center().x, rect.Center().x, 3.0f);
        EXPECT_NEAR(b.Center().y, rect.Center().y, 0.1f * rect.Height());
        const float atlas = float(ui.Text().Atlas().Size());
        for (const Quad& q : quads) {
            // Whole-pixel corners and one texel per pixel: no resampling blur.
            EXPECT_EQ(q.screen.min.x, std::round(q.screen.min.x));
            EXPECT_EQ(q.screen.min.y, std::round(q.screen.min.y));
            EXPECT_NEAR(q.screen.Width(), q.uv.Width() * atlas, 1e-3f);
            EXPECT_NEAR(q.screen.Height(), q.uv.Height() * atlas, 1e-3f);
        }
        // A digit is about three quarters of an em tall: 40 units on the screen's scale.
        float scale = canvas->GetComponent<Canvas>()->ScaleFor(screen);
        EXPECT_NEAR(quads[0].screen.Height() / (40 * scale), 0.75f, 0.05f);
    }
}

TEST_F(TextTest, AlignmentWrappingAndBestFit) {
    label->text = "LEVEL";
    Rect rect = label->Object().GetComponent<UiRect>()->ScreenRect();
    label->align = TextAlign::Left;
    EXPECT_NEAR(Bounds(Build()).min.x, rect.min.x, 4.0f);
    label->align = TextAlign::Right;
    EXPECT_NEAR(Bounds(Build()).max.x, rect.max.x, 4.0f);
    label->valign = TextVAlign::Top;
    EXPECT_NEAR(Bounds(Build()).min.y, rect.min.y, 12.0f);
    label->valign = TextVAlign::Bottom;
    EXPECT_NEAR(Bounds(Build()).max.y, rect.max.y, 12.0f);

    label->align = TextAlign::Center;
    label->valign = TextVAlign::Middle;
    label->text = "Please Choose A Different Username !";
    // Lines: clusters of glyph bottoms more than half an em apart.
    auto lines = [&] {
        std::set<float> bottoms;
        for (const Quad& q : Build()) bottoms.insert(q.screen.max.y);
        size_t n = 0;
        float last = -1e9f;
        for (float b : bottoms) {
            if (b - last > 20) ++n;
            last = b;
        }
        return n;
    };
    EXPECT_EQ(lines(), 1u);
    EXPECT_GT(Bounds(Build()).Width(), rect.Width());  // overflows without wrapping
    label->wrap = true;
    EXPECT_GE(lines(), 2u);
    EXPECT_LE(Bounds(Build()).Width(), rect.Width());
    label->wrap = false;
    label->bestFit = true;
    Rect fitted = Bounds(Build());
    EXPECT_LE(fitted.Width(), rect.Width());
    EXPECT_GT(fitted.Width(), rect.Width() * 0.8f);  // shrinks only as far as needed

    label->text = "one\ntwo";
    label->bestFit = false;
    EXPECT_EQ(lines(), 2u);
}

TEST_F(TextTest, OutlineAndShadowDrawInEachGlyphsOwnQuad) {
    label->text = "A";
    std::vector<Quad> plain = Build();
    ASSERT_EQ(plain.size(), 1u);
    label->outlineWidth = 3;
    label->shadowOffset = {2, -2};
    label->outlineColor = Color::Blue();
    std::vector<Quad> quads = Build();
    ASSERT_EQ(quads.size(), 1u);  // shadow, outline and fill in one
    // Grown by the outline on every side, and by the shadow right and down (y up).
    const Rect& p = plain[0].screen;
    const Rect& q = quads[0].screen;
    EXPECT_NEAR(q.min.x, p.min.x - 3, 0.01f);
    EXPECT_NEAR(q.min.y, p.min.y - 3, 0.01f);
    EXPECT_NEAR(q.max.x, p.max.x + 3 + 2, 0.01f);
    EXPECT_NEAR(q.max.y, p.max.y + 3 + 2, 0.01f);
    const UiVertex& v = ui.Mesh().Vertices()[ui.Mesh().Vertices().size() - 6];
    EXPECT_EQ(v.outlineColor[2], 255);
    EXPECT_EQ(v.shadowColor[3], 128);  // the default shadow: half-transparent black
    label->color = Color::Clear();
    EXPECT_TRUE(Build().empty());
}

TEST_F(TextTest, OutlinesReachingANeighboursFillAreAllDrawnBeforeTheFills) {
    // Drawn glyph by glyph, each outline would cover the fill of the glyph before it.
    label->text = "HHHH";
    label->fontSize = 30;
    label->outlineWidth = 8;
    std::vector<Quad> quads = Build();
    ASSERT_EQ(quads.size(), 8u);
    const auto& vertices = ui.Mesh().Vertices();
    const size_t first = vertices.size() - 8 * 6;
    for (size_t i = 0; i < 8; ++i) {
        const UiVertex& v = vertices[first + i * 6];
        SCOPED_TRACE(i);
        EXPECT_EQ(v.color[3] > 0, i >= 4);        // fills last
        EXPECT_EQ(v.outlineColor[3] > 0, i < 4);  // outlines first
    }
    // Glyphs whose outlines stay clear of each other take one quad each.
    label->text = "ILIL";
    label->outlineWidth = 1;
    EXPECT_EQ(Build().size(), 4u);
}

TEST_F(TextTest, AtlasGrowsWhenAFrameNeedsMoreGlyphs) {
    std::string many;
    for (char32_t c = 'A'; c <= 'Z'; ++c) many.push_back(char(c));
    for (char32_t c = 'a'; c <= 'z'; ++c) many.push_back(char(c));
    for (char32_t c = '0'; c <= '9'; ++c) many.push_back(char(c));
    many += "@#%&$?!";
    label->text = many;
    label->fontSize = 190;
    ScopedLogCapture log;
    std::vector<Quad> quads = Build();
    EXPECT_EQ(quads.size(), many.size());
    EXPECT_GT(ui.Text().Atlas().Size(), 1024);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TextTest, ALabelWhoseSizeAnimatesUsesAFewRasterSizesAndIsExactOnceStill) {
    label->text = "88";
    Build();
    const size_t still = ui.Text().Atlas().GlyphCount();
    // A bounce from 1x to 2x and back, a little every frame: one raster size per frame would
    // add a glyph per frame.
    for (int f = 1; f <= 60; ++f) {
        float s = 1 + std::sin(static_cast<float>(f) / 60 * kPi);
        label->Object().SetLocalScale({s, s, 1});
        std::vector<Quad> quads = Build();
        ASSERT_EQ(quads.size(), 2u);
    }
    EXPECT_LE(ui.Text().Atlas().GlyphCount(), still + 5);  // 40 to 80 pixels: four ladder steps
    // Still again at 1.5x: the glyph is rasterised at its exact size, drawn 1:1.
    label->Object().SetLocalScale({1.5f, 1.5f, 1});
    Build();
    std::vector<Quad> quads = Build();
    ASSERT_EQ(quads.size(), 2u);
    const Quad& q = quads[0];
    const float atlasPx = static_cast<float>(ui.Text().Atlas().Size());
    EXPECT_NEAR(q.screen.Width(), (q.uv.max.x - q.uv.min.x) * atlasPx, 0.01f);
}

TEST(TextLadder, RasterSizesAreAtOrAboveTheWantedOneAndFewPerDoubling) {
    int previous = 0, steps = 0;
    for (float px = 1; px <= 260; px += 0.25f) {
        int raster = TextPainter::LadderRasterPx(px);
        EXPECT_GE(raster, std::min(px, float(TextPainter::kMaxRasterPx)) - 1e-3f) << px;
        if (px >= 8 && px <= TextPainter::kMaxRasterPx) {
            EXPECT_LE(raster, px * 1.2f + 1) << px;
        }
        EXPECT_GE(raster, previous) << px;
        if (px >= 16 && raster != previous) ++steps;
        previous = raster;
    }
    EXPECT_EQ(previous, TextPainter::kMaxRasterPx);
    EXPECT_LE(steps, 16);  // 16 to 200 pixels is under four doublings
}

TEST_F(TextTest, WorldLabelsFaceTheCameraAndShrinkWithDistance) {
    SceneObject& cam = GetScene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    SceneObject& car = GetScene().CreateObject("Car");
    auto& price = car.AddComponent<Text3D>("500", 1.0f);
    price.outlineWidth = 0;
    label->Object().SetActive(false);

    car.SetPosition({0, 0, 10});
    Rect near = Bounds(Build());
    EXPECT_NEAR(near.Center().x, 360, 4.0f);
    EXPECT_NEAR(near.Center().y, 640, 0.1f * near.Height());
    car.SetPosition({0, 0, 20});
    Rect far = Bounds(Build());
    EXPECT_NEAR(far.Height(), near.Height() / 2, 2.0f);
    car.SetPosition({0, 0, -5});  // behind the camera
    EXPECT_TRUE(Build().empty());
}

TEST(TextWithoutFont, LogsOnceNamingThePackageAndDrawsTheRest) {
    ScopedLogCapture log;
    Engine engine;
    UiSystem ui({"/nonexistent/fonts"});
    engine.AddSystem(ui);
    SceneObject& canvas = engine.GetScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = engine.GetScene().CreateObject("Label", &canvas);
    o.AddComponent<UiRect>();
    o.AddComponent<UiImage>();
    o.AddComponent<UiText>("hello");
    for (int i = 0; i < 3; ++i) {
        engine.Frame(1 / 60.0f);
        ui.BuildMesh(engine, engine.ScreenSize());
    }
    EXPECT_EQ(ui.Mesh().TriangleCount(), 2u);  // the image only
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("/nonexistent/fonts"), std::string::npos);
    engine.RemoveSystem(ui);
}

}  // namespace
}  // namespace lr
