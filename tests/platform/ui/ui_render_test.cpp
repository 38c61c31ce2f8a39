// The UI drawn on an offscreen GL context: glyphs, button looks, fills, corners, pictures and
// batching, read back as pixels. Also writes a demo screen to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/image/png.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/system/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/picture.h"
#include "platform/ui/text.h"
#include "support/offscreen_gl.h"
#include "ui_fixture.h"

namespace lr {
namespace {

class UiRenderTest : public testing::UiFixture {
  protected:
    void SetUp() override {
        std::string why;
        window_ = lr::testing::OffscreenWindow(&why, 360, 640);
        if (!window_) GTEST_SKIP() << "no offscreen GL here: " << why;
        engine.AddSystem(render);
        engine.AddSystem(capture);
        ui.UseRenderSystem(render);
        canvas = &MakeCanvas(window_->DrawableSize());
        SceneObject& bg = MakeRect(*canvas, "Background", {0.5f, 0.5f}, {0, 0}, {0, 0});
        bg.GetComponent<UiRect>()->Stretch();
        bg.AddComponent<UiImage>(background);
    }
    void TearDown() override {
        ui.DetachRenderSystem();
        engine.RemoveSystem(capture);
        engine.RemoveSystem(render);
    }
    Image RenderFrame() {
        Image result;
        capture.Request([&](Image image) { result = std::move(image); });
        Frame();
        return result;
    }
    static Color PixelAt(const Image& image, Vec2 p) {
        auto px = image.Pixel(int(p.x), int(p.y));
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }
    static void ExpectColor(Color actual, Color expected, float tolerance = 0.03f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }
    static Color Over(Color top, Color bottom) {
        return {Lerp(bottom.r, top.r, top.a), Lerp(bottom.g, top.g, top.a),
                Lerp(bottom.b, top.b, top.a)};
    }

    struct RoundedCase {
        Vec2 pos, size;
        float radius, degrees;
        Color color;
    };
    /// Checks every pixel of `element`'s box against `fill` (a straight colour at a point's
    /// texture coordinate, from the top-left) through the rounded mask of corner `radius` in
    /// canvas units, over the background.
    void ExpectMaskedPixels(const Image& frame, SceneObject& element, float radius,
                            const std::function<Color(Vec2)>& fill) {
        auto layout = ComputeUiLayout(element, window_->DrawableSize());
        ASSERT_TRUE(layout);
        const Affine2 toLocal = layout->toScreen.Inverse();
        const float scale = layout->toScreen.UniformScale();
        const Rect& l = layout->local;
        const Vec2 half = l.Size() * (0.5f * scale);
        const float r = std::min(radius * scale, std::min(half.x, half.y));
        Rect box = layout->ScreenBounds();
        int differ = 0, checked = 0;
        for (int y = int(box.min.y) - 2; y < int(box.max.y) + 2; ++y)
            for (int x = int(box.min.x) - 2; x < int(box.max.x) + 2; ++x) {
                const Vec2 local = toLocal.Apply({x + 0.5f, y + 0.5f});
                // A centre on the quad's own edge is drawn or not by the rasteriser's rule.
                const float inside = std::min(
                    {local.x - l.min.x, l.max.x - local.x, local.y - l.min.y, l.max.y - local.y});
                if (inside * scale < 1e-3f) continue;
                const Vec2 o = (local - l.Center()) * scale;
                const Vec2 q{std::fabs(o.x) - (half.x - r), std::fabs(o.y) - (half.y - r)};
                const float d = std::hypot(std::max(q.x, 0.0f), std::max(q.y, 0.0f)) +
                                std::min(std::max(q.x, q.y), 0.0f) - r;
                const Color c =
                    fill({(local.x - l.min.x) / l.Width(), (l.max.y - local.y) / l.Height()});
                const float a = c.a * std::clamp(0.5f - d, 0.0f, 1.0f);
                const Color expected = Over(c.WithAlpha(a), background);
                const Color actual = PixelAt(frame, {float(x), float(y)});
                ++checked;
                differ += std::fabs(actual.r - expected.r) > 2.5f / 255 ||
                          std::fabs(actual.g - expected.g) > 2.5f / 255 ||
                          std::fabs(actual.b - expected.b) > 2.5f / 255;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(differ, 0) << "of " << checked << " pixels";
    }

    Color background{0.92f, 0.92f, 0.92f, 1};
    RenderSystem render;
    ScreenCapture capture;
    SceneObject* canvas = nullptr;
    Window* window_ = nullptr;
};

TEST_F(UiRenderTest, LabelGlyphsAppearInsideTheirRectangleOnly) {
    if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    SceneObject& o = MakeRect(*canvas, "Title", {0.5f, 0.5f}, {0, 0}, {600, 160});
    o.AddComponent<UiText>("Lanerush", 110, Color::Black()).bold = true;
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    Rect r = o.GetComponent<UiRect>()->ScreenRect();
    int dark = 0, darkOutside = 0, total = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Color c = PixelAt(frame, {float(x), float(y)});
            bool isDark = (c.r + c.g + c.b) / 3 < 0.35f;
            if (r.Contains({x + 0.5f, y + 0.5f})) {
                ++total;
                dark += isDark;
            } else {
                darkOutside += isDark;
            }
        }
    EXPECT_GT(dark, total / 20) << "too few glyph pixels in " << total;
    EXPECT_LT(dark, total / 2);
    EXPECT_EQ(darkOutside, 0);
    ExpectColor(PixelAt(frame, {5, 5}), background);
}

TEST_F(UiRenderTest, GlyphsAddedFrameAfterFrameAllDraw) {
    if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Each frame brings new glyphs into the atlas, whose GPU copies are drawn from in turn:
    // every copy must hold the glyphs of the frames before it too.
    std::vector<UiRect*> rects;
    Image frame;
    const char* texts[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& o =
            MakeRect(*canvas, texts[i], {0.5f, 0.5f}, {0, 220.0f - i * 140.0f}, {300, 120});
        o.AddComponent<UiText>(texts[i], 90, Color::Black()).bold = true;
        rects.push_back(o.GetComponent<UiRect>());
        frame = RenderFrame();
        ASSERT_TRUE(frame.IsValid());
    }
    frame = RenderFrame();  // and a frame that adds none
    for (int i = 0; i < 4; ++i) {
        Rect r = rects[i]->ScreenRect();
        int dark = 0;
        for (int y = int(r.min.y); y < int(r.max.y); ++y)
            for (int x = int(r.min.x); x < int(r.max.x); ++x) {
                Color c = PixelAt(frame, {float(x), float(y)});
                dark += (c.r + c.g + c.b) / 3 < 0.35f;
            }
        EXPECT_GT(dark, 200) << texts[i];
    }
}

TEST_F(UiRenderTest, OutlinesAndShadowsStayUnderEveryGlyphsFill) {
    if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const Color yellow{1, 0.8f, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    SceneObject& o = MakeRect(*canvas, "Title", {0.5f, 0.5f}, {0, 0}, {680, 200});
    UiText& text = o.AddComponent<UiText>("HUMMING", 50, yellow);
    text.bold = true;
    Image plain = RenderFrame();
    text.outlineWidth = 9;
    text.outlineColor = blue;
    text.shadowOffset = {0, -8};
    text.shadowColor = red;
    Image styled = RenderFrame();
    ASSERT_TRUE(plain.IsValid() && styled.IsValid());
    auto near = [](Color a, Color b, float tolerance) {
        return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
               std::fabs(a.b - b.b) < tolerance;
    };
    int fill = 0, lost = 0, outline = 0, shadow = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            Color p = PixelAt(plain, {float(x), float(y)}),
                  s = PixelAt(styled, {float(x), float(y)});
            if (near(p, yellow, 0.02f)) {
                ++fill;
                lost += !near(s, yellow, 0.05f);
            }
            outline += near(s, blue, 0.05f);
            shadow += near(s, red, 0.05f);
        }
    EXPECT_GT(fill, 800);
    EXPECT_EQ(lost, 0) << "fill pixels covered by an outline or a shadow";
    EXPECT_GT(outline, 1500);
    EXPECT_GT(shadow, 300);
}

TEST_F(UiRenderTest, ButtonLooksTintItsImage) {
    const Color face{0.2f, 0.6f, 1.0f, 1};
    UiButton& button = MakeButton(*canvas, "Upgrade", {0.5f, 0.5f}, {0, 0}, {200, 100});
    button.Object().GetComponent<UiImage>()->color = face;
    const Vec2 centre = button.ScreenCenter();
    ExpectColor(PixelAt(RenderFrame(), centre), face);

    button.interactable = false;
    Color disabled = Over(Tinted(face, button.disabledColor), background);
    ExpectColor(PixelAt(RenderFrame(), centre), disabled);

    button.interactable = true;
    engine.GetInput().FeedPointerDown(centre);
    ExpectColor(PixelAt(RenderFrame(), centre), Tinted(face, button.pressedColor));
    engine.GetInput().FeedPointerUp(centre);
    ExpectColor(PixelAt(RenderFrame(), centre), face);
}

TEST_F(UiRenderTest, HalfFilledImageColoursOnlyItsFilledHalf) {
    SceneObject& bar = MakeRect(*canvas, "HealthBar", {0.5f, 0.5f}, {0, 0}, {400, 60});
    auto& image = bar.AddComponent<UiImage>(Color{0.9f, 0.1f, 0.1f, 1});
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.5f;
    Rect r = bar.GetComponent<UiRect>()->ScreenRect();
    Image frame = RenderFrame();
    const float y = r.Center().y;
    ExpectColor(PixelAt(frame, {r.min.x + r.Width() * 0.1f, y}), image.color);
    ExpectColor(PixelAt(frame, {r.min.x + r.Width() * 0.45f, y}), image.color);
    ExpectColor(PixelAt(frame, {r.min.x + r.Width() * 0.55f, y}), background);
    ExpectColor(PixelAt(frame, {r.min.x + r.Width() * 0.9f, y}), background);

    // Rounded corners: the very corner shows the background, the middle of the edge the fill.
    image.fillMethod = FillMethod::None;
    image.cornerRadius = 20;
    frame = RenderFrame();
    ExpectColor(PixelAt(frame, {r.min.x + 1, r.min.y + 1}), background);
    ExpectColor(PixelAt(frame, {r.min.x + 1, y}), image.color);
}

TEST_F(UiRenderTest, PictureShowsItsTextureAndBatchesFollowTextureRuns) {
    Image pixels = Image::Filled(2, 2, 255, 0, 0, 255);
    auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        auto p = pixels.Pixel(x, y);
        p[0] = r, p[1] = g, p[2] = b;
    };
    set(1, 0, 0, 255, 0);
    set(0, 1, 0, 0, 255);
    set(1, 1, 255, 255, 0);
    auto texture = std::make_shared<Texture>(std::move(pixels));
    texture->filter = TextureFilter::Nearest;
    SceneObject& o = MakeRect(*canvas, "Screenshot", {0.5f, 0.5f}, {0, 0}, {200, 200});
    o.AddComponent<UiPicture>(texture);
    Rect r = o.GetComponent<UiRect>()->ScreenRect();
    Image frame = RenderFrame();
    auto at = [&](float fx, float fy) { return r.min + Vec2{r.Width() * fx, r.Height() * fy}; };
    ExpectColor(PixelAt(frame, at(0.25f, 0.25f)), {1, 0, 0});  // texture rows run top down
    ExpectColor(PixelAt(frame, at(0.75f, 0.25f)), {0, 1, 0});
    ExpectColor(PixelAt(frame, at(0.25f, 0.75f)), {0, 0, 1});
    ExpectColor(PixelAt(frame, at(0.75f, 0.75f)), {1, 1, 0});
    // Background (plain), picture (texture): two runs.
    EXPECT_EQ(ui.DrawCallsLastFrame(), 2);

    // Plain images over the picture share one more run, however many there are; those beside
    // it are drawn with the background.
    for (int i = 0; i < 5; ++i) {
        SceneObject& chip = MakeRect(*canvas, "Chip", {0.5f, 0.5f}, {-80.0f + 40 * i, 0}, {30, 30});
        chip.AddComponent<UiImage>(Color::Blue());
        MakeRect(*canvas, "Beside", {0.2f * i + 0.1f, 0.1f}, {0, 0}, {40, 40})
            .AddComponent<UiImage>(Color{0, 1, 0, 1});
    }
    Image covered = RenderFrame();
    EXPECT_EQ(ui.DrawCallsLastFrame(), 3);
    EXPECT_GE(render.DrawCallsLastFrame(), 3);
    ExpectColor(PixelAt(covered, at(0.5f, 0.5f)), {0, 0, 1});
    ExpectColor(PixelAt(covered, at(0.1f, 0.5f)), {0, 0, 1});
}

// A still UI is left undrawn once settled; new pixels in the same picture texture, or a glyph
// rasterised into the atlas, draw the next frame, which then shows them.
TEST_F(UiRenderTest, StillUiIsReusedUntilAPictureOrTheAtlasChanges) {
    auto texture = std::make_shared<Texture>(Image::Filled(2, 2, 255, 0, 0, 255));
    texture->filter = TextureFilter::Nearest;
    SceneObject& o = MakeRect(*canvas, "Screenshot", {0.5f, 0.5f}, {0, 0}, {200, 200});
    o.AddComponent<UiPicture>(texture);
    const Vec2 centre = o.GetComponent<UiRect>()->ScreenRect().Center();
    for (int i = 0; i < RenderSystem::kFramesDrawnFirst; ++i) Frame();
    Frame();
    EXPECT_TRUE(render.LastFrameReused());
    EXPECT_EQ(render.DrawCallsLastFrame(), 0);

    texture->SetPixels(Image::Filled(2, 2, 0, 0, 255, 255));
    Frame();
    EXPECT_FALSE(render.LastFrameReused());
    ExpectColor(PixelAt(ScreenCapture::ReadFramebuffer(360, 640), centre), {0, 0, 1});
    Frame();
    EXPECT_TRUE(render.LastFrameReused());

    if (!ui.Text().HasFont()) return;
    SceneObject& label = MakeRect(*canvas, "Label", {0.5f, 0.2f}, {0, 0}, {300, 80});
    label.AddComponent<UiText>("Go", 40, Color::Black());
    Frame();
    EXPECT_FALSE(render.LastFrameReused());
    Frame();
    EXPECT_TRUE(render.LastFrameReused());
    // The same vertices on a glyph atlas whose rows changed (a glyph for a panel to come).
    ui.Text().Atlas().Get(*ui.Text().Fonts().Get(FontStyle::Regular), 99, 36, 50, 0);
    ASSERT_TRUE(ui.Text().Atlas().HasDirtyRows());
    Frame();
    EXPECT_FALSE(render.LastFrameReused());
}

// Shapes draw without a texture and text from the glyph atlas, each with its own program, in
// the order painted: a box over a label hides it, a label over the box shows.
TEST_F(UiRenderTest, ShapesAndTextKeepThePaintersOrder) {
    if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    SceneObject& under = MakeRect(*canvas, "Under", {0.5f, 0.5f}, {0, 0}, {600, 160});
    under.AddComponent<UiText>("MMMMMM", 110, red).bold = true;
    SceneObject& box = MakeRect(*canvas, "Box", {0.5f, 0.5f}, {150, 0}, {300, 200});
    box.AddComponent<UiImage>(blue);
    SceneObject& over = MakeRect(box, "Over", {0.5f, 0.5f}, {0, 0}, {280, 160});
    over.AddComponent<UiText>("MMM", 90, white).bold = true;
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    Rect underRect = under.GetComponent<UiRect>()->ScreenRect();
    Rect boxRect = box.GetComponent<UiRect>()->ScreenRect();
    int redLeft = 0, redUnderBox = 0, whiteOnBox = 0;
    for (int y = int(underRect.min.y); y < int(underRect.max.y); ++y)
        for (int x = int(underRect.min.x); x < int(underRect.max.x); ++x) {
            Color c = PixelAt(frame, {float(x), float(y)});
            bool onBox = boxRect.Contains({x + 0.5f, y + 0.5f});
            bool isRed = c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
            redLeft += isRed && !onBox;
            redUnderBox += isRed && onBox;
            whiteOnBox += onBox && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(redLeft, 1000);
    EXPECT_EQ(redUnderBox, 0) << "the box is drawn over the label before it";
    EXPECT_GT(whiteOnBox, 1000) << "the label after the box is drawn over it";
    // Label, box, label: three runs.
    EXPECT_EQ(ui.DrawCallsLastFrame(), 4);
}

// Rounded shapes are drawn as a part without the corner mask and a rim through it; every pixel
// is what the mask gives the whole shape: off whole pixels, turned, translucent or opaque.
TEST_F(UiRenderTest, RoundedShapesCutIntoPartsShowTheirMasksPixels) {
    const RoundedCase cases[] = {
        {{-90, 200}, {150, 60}, 30, 0, {0.1f, 0.2f, 0.9f, 1}},          // a pill on whole pixels
        {{80.3f, 195.6f}, {130.5f, 70.2f}, 18, 0, {1, 0.3f, 0, 0.6f}},  // off whole pixels
        {{-60, 40}, {160, 90}, 24, 7, {0.2f, 0.8f, 0.3f, 1}},           // turned
        {{90, 40}, {100, 100}, 50, 0, {0.9f, 0.9f, 0.1f, 0.8f}},        // a disc
        {{0, -150}, {300, 120}, 2.5f, -3, {0.6f, 0.1f, 0.7f, 0.9f}},    // small corners, turned
    };
    std::vector<SceneObject*> shapes;
    for (const RoundedCase& c : cases) {
        SceneObject& o = MakeRect(*canvas, "Shape", {0.5f, 0.5f}, c.pos, c.size);
        o.SetLocalEulerAngles({0, 0, c.degrees});
        o.AddComponent<UiImage>(c.color).cornerRadius = c.radius;
        shapes.push_back(&o);
    }
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const Color c = cases[i].color;
        ExpectMaskedPixels(frame, *shapes[i], cases[i].radius, [&](Vec2) { return c; });
    }
}

// Rounded pictures are cut as rounded shapes are (a body without the mask, a rim through it):
// every pixel is the picture's texel there times the mask's coverage, as drawn whole through
// the mask. The texture is a gradient, so its bilinear sample at any point is known.
TEST_F(UiRenderTest, RoundedPicturesCutIntoPartsShowTheirMasksPixels) {
    constexpr int kTexels = 32;
    Image pixels = Image::Filled(kTexels, kTexels, 0, 0, 128, 255);
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x) {
            pixels.Pixel(x, y)[0] = static_cast<uint8_t>(x * 8);
            pixels.Pixel(x, y)[1] = static_cast<uint8_t>(y * 8);
        }
    auto texture = std::make_shared<Texture>(std::move(pixels));
    texture->mipmaps = false;
    const RoundedCase cases[] = {
        {{-90, 200}, {150, 64}, 32, 0, {1, 1, 1, 1}},                // a pill on whole pixels
        {{80.3f, 195.6f}, {130.5f, 70.2f}, 18, 0, {1, 0.8f, 1, 1}},  // off whole pixels, tinted
        {{-60, 40}, {160, 90}, 24, 7, {1, 1, 1, 1}},                 // turned
        {{90, 40}, {100, 100}, 50, 0, {1, 1, 1, 0.7f}},              // a disc, translucent
        {{0, -150}, {300, 120}, 12, 0, {1, 1, 1, 1}},                // small corners
    };
    std::vector<SceneObject*> pictures;
    for (const RoundedCase& c : cases) {
        SceneObject& o = MakeRect(*canvas, "Picture", {0.5f, 0.5f}, c.pos, c.size);
        o.SetLocalEulerAngles({0, 0, c.degrees});
        UiImage& image = o.AddComponent<UiImage>(c.color);
        image.sprite = texture;
        image.cornerRadius = c.radius;
        pictures.push_back(&o);
    }
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    int bodies = 0;
    for (const UiBatch& b : ui.Mesh().Batches()) bodies += b.fill == UiFill::Picture;
    EXPECT_GE(bodies, 1) << "the upright pictures' bodies are drawn without the mask";
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const Color tint = cases[i].color;
        ExpectMaskedPixels(frame, *pictures[i], cases[i].radius, [&](Vec2 uv) {
            // Bilinear between texel centres, clamped at the edges.
            auto at = [](float t) { return std::clamp(t * kTexels - 0.5f, 0.0f, kTexels - 1.0f); };
            return Color{at(uv.x) * 8 / 255 * tint.r, at(uv.y) * 8 / 255 * tint.g,
                         128.0f / 255 * tint.b, tint.a};
        });
    }
}

// A filtered, mipmapped picture shows each texel as it is where it lies on whole pixels one to
// one (drawn with the cheapest filter there), and blends neighbours where it is enlarged.
TEST_F(UiRenderTest, FilteredPictureIsSharpOneToOneAndSmoothEnlarged) {
    Image pixels = Image::Filled(8, 8, 0, 0, 0, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2) pixels.Pixel(x, y)[0] = pixels.Pixel(x, y)[1] = 255;
    auto texture = std::make_shared<Texture>(std::move(pixels));
    // The canvas is half the window's pixels: 16 units are the texture's 8 pixels.
    SceneObject& sharp = MakeRect(*canvas, "Sharp", {0.5f, 0.5f}, {-100, 0}, {16, 16});
    sharp.AddComponent<UiPicture>(texture);
    SceneObject& smooth = MakeRect(*canvas, "Smooth", {0.5f, 0.5f}, {100, 0}, {96, 96});
    smooth.AddComponent<UiPicture>(texture);
    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    auto count = [&](Rect r, int& pure, int& blended) {
        pure = blended = 0;
        for (int y = int(r.min.y); y < int(r.max.y); ++y)
            for (int x = int(r.min.x); x < int(r.max.x); ++x) {
                auto p = frame.Pixel(x, y);
                bool isPure = (p[0] == 0 && p[1] == 0) || (p[0] == 255 && p[1] == 255);
                pure += isPure;
                blended += !isPure;
            }
    };
    Rect sharpRect = sharp.GetComponent<UiRect>()->ScreenRect();
    ASSERT_EQ(sharpRect.Width(), 8);
    int pure = 0, blended = 0;
    count(sharpRect, pure, blended);
    EXPECT_EQ(pure, 64);
    EXPECT_EQ(blended, 0);
    count(smooth.GetComponent<UiRect>()->ScreenRect(), pure, blended);
    EXPECT_GT(blended, 500) << "an enlarged picture is filtered";
}

// A ring drawn as its band shows the same pixels as drawn as the whole square.
TEST_F(UiRenderTest, RoundSpriteDrawnAsItsBandLooksTheSame) {
    Image pixels = Image::Filled(64, 64, 255, 255, 255, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            float a = std::clamp(std::min(d - 22, 31 - d) + 0.5f, 0.0f, 1.0f);
            pixels.Pixel(x, y)[3] = static_cast<uint8_t>(a * 255 + 0.5f);
            pixels.Pixel(x, y)[0] = static_cast<uint8_t>(128 + x);
        }
    SceneObject& o = MakeRect(*canvas, "Ring", {0.5f, 0.5f}, {10, 0}, {301, 301});
    UiImage& ring = o.AddComponent<UiImage>(Color{1, 0.8f, 0, 1});
    ring.sprite = std::make_shared<Texture>(std::move(pixels));
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.8f;
    Image square = RenderFrame();
    ring.roundInner =
        20.0f / 32;  // the hole is clear inside 21.5 texels, less a texel of filtering
    Image band = RenderFrame();
    ASSERT_TRUE(square.IsValid() && band.IsValid());
    // Texture coordinates interpolated over other triangles land a little apart, which shows
    // only where the ring's edge is steep; nothing is missing or added.
    int differ = 0, most = 0;
    for (size_t i = 0; i < square.rgba.size(); ++i) {
        int d = std::abs(int(square.rgba[i]) - int(band.rgba[i]));
        differ += d > 0;
        most = std::max(most, d);
    }
    EXPECT_LE(most, 12);
    EXPECT_LT(differ, 150 * 150 * 3 / 50) << "bytes differ";
}

// A painted picture lets its CPU copy go once it is on the GPU and goes on drawing from there;
// asked for its pixels again (as a new context would), it paints the same ones. A texture made
// from given pixels keeps them: nothing could make them again.
TEST_F(UiRenderTest, PaintedPictureDrawsFromTheGpuAfterItsPixelsAreReleased) {
    int paints = 0;
    TextureRef painted = Texture::Painted(4, 4, [&paints] {
        ++paints;
        return Image::Filled(4, 4, 0, 160, 0, 255);
    });
    auto given = std::make_shared<Texture>(Image::Filled(4, 4, 0, 0, 160, 255));
    SceneObject& left = MakeRect(*canvas, "Painted", {0.3f, 0.5f}, {0, 0}, {100, 100});
    left.AddComponent<UiPicture>(painted);
    SceneObject& right = MakeRect(*canvas, "Given", {0.7f, 0.5f}, {0, 0}, {100, 100});
    right.AddComponent<UiPicture>(given);
    Vec2 leftAt = left.GetComponent<UiRect>()->ScreenRect().Center();
    Vec2 rightAt = right.GetComponent<UiRect>()->ScreenRect().Center();

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Image shot = RenderFrame();
        ASSERT_TRUE(shot.IsValid());
        ExpectColor(PixelAt(shot, leftAt), {0, 160 / 255.0f, 0});
        ExpectColor(PixelAt(shot, rightAt), {0, 0, 160 / 255.0f});
        EXPECT_TRUE(painted->PixelsReleased());
        EXPECT_FALSE(given->PixelsReleased());
        EXPECT_EQ(painted->Width(), 4);
        EXPECT_TRUE(painted->HasPixels());
    }
    EXPECT_EQ(paints, 1) << "drawing again neither paints nor uploads again";

    EXPECT_EQ(painted->Pixels().rgba, Image::Filled(4, 4, 0, 160, 0, 255).rgba);
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(painted->PixelsReleased());
}

// A painted picture drawn shrunk is drawn from its copy, and lets its own CPU pixels go once
// the copy is made, without being painted again while it is drawn; the copy goes with it.
TEST_F(UiRenderTest, ShrunkPaintedPictureDrawsItsCopyAndLetsItsPixelsGo) {
    int paints = 0;
    TextureRef painted = Texture::Painted(64, 64, [&paints] {
        ++paints;
        return Image::Filled(64, 64, 200, 40, 0, 255);
    });
    SceneObject& icon = MakeRect(*canvas, "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40});  // 20 pixels
    icon.AddComponent<UiImage>().sprite = painted;
    Vec2 at = icon.GetComponent<UiRect>()->ScreenRect().Center();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Image shot = RenderFrame();
        ASSERT_TRUE(shot.IsValid());
        ExpectColor(PixelAt(shot, at), {200 / 255.0f, 40 / 255.0f, 0});
        EXPECT_TRUE(painted->PixelsReleased());
    }
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(ui.Copies().Made(), 1u);

    // The picture gone (a crash photo after its run), its copy goes with it.
    std::weak_ptr<Texture> kept = ui.Mesh().Batches().back().texture;
    ASSERT_EQ(kept.lock()->Width(), 20);
    GetScene().DestroyImmediate(icon);  // its memory goes at the end of the frame
    painted.reset();
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(kept.expired());
}

// Builds a small screen of every widget and writes it as a PNG for a person to look at.
TEST_F(UiRenderTest, DemoScreen) {
    if (!ui.Text().HasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    canvas->FindChild("Background")->GetComponent<UiImage>()->color = Color::Hex(0x2e6fa8);

    SceneObject& top = MakeRect(*canvas, "Hud", {0, 1}, {0, 0}, {0, 110});
    auto& topRect = *top.GetComponent<UiRect>();
    topRect.anchorMax = {1, 1};
    topRect.pivot = {0.5f, 1};
    top.AddComponent<UiImage>(Color{0, 0, 0, 0.35f});
    SceneObject& score = MakeRect(top, "Score", {0.5f, 0.5f}, {0, 0}, {400, 80});
    auto& scoreText = score.AddComponent<UiText>("00:02:05", 56, Color::White());
    scoreText.bold = true;
    scoreText.outlineWidth = 3;
    SceneObject& coins = MakeRect(top, "Coins", {1, 0.5f}, {-20, 0}, {200, 60});
    coins.GetComponent<UiRect>()->pivot = {1, 0.5f};
    auto& coinText = coins.AddComponent<UiText>("1 250", 38, Color::Hex(0xffd23f));
    coinText.align = TextAlign::Right;
    coinText.shadowOffset = {2, -2};

    SceneObject& bar = MakeRect(*canvas, "Health", {0.5f, 1}, {0, -160}, {520, 44});
    bar.AddComponent<UiImage>(Color{0, 0, 0, 0.5f}).cornerRadius = 22;
    SceneObject& fill = MakeRect(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {-8, -8});
    fill.GetComponent<UiRect>()->Stretch();
    fill.GetComponent<UiRect>()->sizeDelta = {-8, -8};
    auto& fillImage = fill.AddComponent<UiImage>(Color::Hex(0x4cd964));
    fillImage.cornerRadius = 18;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.fillAmount = 0.62f;
    SceneObject& hp = MakeRect(bar, "Hp", {0.5f, 0.5f}, {0, 0}, {300, 44});
    hp.AddComponent<UiText>("62 / 100", 30, Color::White()).bold = true;

    SceneObject& title = MakeRect(*canvas, "Title", {0.5f, 0.7f}, {0, 0}, {680, 150});
    auto& titleText = title.AddComponent<UiText>("LANERUSH", 104, Color::White());
    titleText.bold = true;
    titleText.outlineWidth = 5;
    titleText.outlineColor = Color::Hex(0x17324f);
    SceneObject& sub = MakeRect(*canvas, "Sub", {0.5f, 0.62f}, {0, 0}, {680, 60});
    sub.AddComponent<UiText>("BEST: 1.00:01:01  —  Ünïcödé ok", 34, Color{1, 1, 1, 0.9f});

    UiButton& play = MakeButton(*canvas, "PlayBtn", {0.5f, 0.45f}, {0, 0}, {420, 120});
    play.Object().GetComponent<UiImage>()->color = Color::Hex(0xff9f1c);
    play.Object().GetComponent<UiImage>()->cornerRadius = 40;
    SceneObject& playLabel = MakeRect(play.Object(), "Label", {0.5f, 0.5f}, {0, 0}, {400, 100});
    playLabel.AddComponent<UiText>("PLAY", 64, Color::White()).bold = true;

    UiButton& upgrade = MakeButton(*canvas, "UpgradeBtn", {0.3f, 0.33f}, {0, 0}, {260, 90});
    upgrade.Object().GetComponent<UiImage>()->color = Color::Hex(0x5b5bd6);
    upgrade.Object().GetComponent<UiImage>()->cornerRadius = 24;
    upgrade.interactable = false;
    SceneObject& upLabel = MakeRect(upgrade.Object(), "Label", {0.5f, 0.5f}, {0, 0}, {240, 80});
    upLabel.AddComponent<UiText>("800", 44, Color::White());

    SceneObject& cover = MakeRect(*canvas, "Countdown", {0.72f, 0.33f}, {0, 0}, {110, 110});
    auto& coverImage = cover.AddComponent<UiImage>(Color{1, 1, 1, 0.85f});
    coverImage.cornerRadius = 55;
    coverImage.fillMethod = FillMethod::Radial360;
    coverImage.fillOrigin = FillOrigin::Top;
    coverImage.fillAmount = 0.7f;

    SceneObject& field = MakeRect(*canvas, "Username", {0.5f, 0.2f}, {0, 0}, {560, 90});
    field.AddComponent<UiImage>(Color::White()).cornerRadius = 14;
    auto& input = field.AddComponent<UiInputField>();
    input.placeholder = "Choose a user name";
    SceneObject& field2 = MakeRect(*canvas, "Typed", {0.5f, 0.1f}, {0, 0}, {560, 90});
    field2.AddComponent<UiImage>(Color::White()).cornerRadius = 14;
    auto& typed = field2.AddComponent<UiInputField>();
    typed.SetText("Speedy Gonzales the Third");
    Tap(field2.GetComponent<UiRect>()->ScreenCenter());

    Image frame = RenderFrame();
    ASSERT_TRUE(frame.IsValid());
    std::string path = ::testing::TempDir() + "lanerush_ui_demo.png";
    std::vector<uint8_t> png = EncodePng(frame, PngChannels::Rgb);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::printf("UI demo screen written to %s (%d draw calls)\n", path.c_str(),
                ui.DrawCallsLastFrame());
    // Runs of shapes, rounded shapes' rims, plain text and outlined or shadowed text, those
    // side by side sharing their runs.
    EXPECT_EQ(ui.DrawCallsLastFrame(), 11);
}

}  // namespace
}  // namespace lr
