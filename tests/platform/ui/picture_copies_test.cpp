// Pictures shrunk on screen are drawn from copies at their drawn size: made once per size,
// again after a resize, not at every frame of a scale animation, ahead of time for a panel
// that is prepared, and looking like the picture they stand in for.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/picture.h"
#include "platform/ui/ui_registry.h"
#include "ui_fixture.h"

namespace lr {
namespace {

class PictureCopiesTest : public testing::UiFixture {
  protected:
    // A 128x128 picture: a red disc on clear, as the icons are.
    static TextureRef Icon() {
        Image image = Image::Filled(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (std::hypot(x + 0.5f - 64, y + 0.5f - 64) < 50) {
                    auto p = image.Pixel(x, y);
                    p[0] = 230;
                    p[3] = 255;
                }
        return std::make_shared<Texture>(std::move(image));
    }
    UiImage& AddImage(SceneObject& parent, const char* name, Vec2 size, const TextureRef& sprite) {
        UiImage& image = MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, size).AddComponent<UiImage>();
        image.sprite = sprite;
        return image;
    }
    /// Runs a frame and builds its UI; the textures of its picture batches, in order (a
    /// picture drawn in several batches, its rounded rim apart, counts once).
    std::vector<TextureRef> DrawnPictures() {
        Frame();
        ui.BuildMesh(engine, engine.ScreenSize());
        std::vector<TextureRef> drawn;
        for (const UiBatch& b : ui.Mesh().Batches())
            if (DrawsTexture(b.fill) && (drawn.empty() || drawn.back() != b.texture))
                drawn.push_back(b.texture);
        return drawn;
    }
    TextureRef DrawnPicture() {
        std::vector<TextureRef> drawn = DrawnPictures();
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? nullptr : drawn[0];
    }
    static void ExpectSize(const TextureRef& t, int w, int h) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Width(), w);
        EXPECT_EQ(t->Height(), h);
    }
};

TEST_F(PictureCopiesTest, AShrunkPictureIsDrawnFromACopyThatLooksLikeIt) {
    SceneObject& canvas = MakeCanvas();  // one canvas unit a pixel
    TextureRef icon = Icon();
    AddImage(canvas, "Icon", {64, 64}, icon);
    TextureRef drawn = DrawnPicture();
    ExpectSize(drawn, 64, 64);
    EXPECT_NE(drawn, icon);
    EXPECT_FALSE(drawn->mipmaps) << "drawn one texel a pixel, it needs no mip levels";
    EXPECT_EQ(drawn->filter, TextureFilter::Linear);
    // Each pixel shows what the 2x2 texels under it show together: their mean colour times
    // alpha (the blend's view of it), within rounding.
    const Image& source = icon->Pixels();
    const Image& copy = drawn->Pixels();
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (size_t c = 0; c < 4; ++c) {
                auto shown = [c](std::span<const uint8_t, 4> p) {
                    return c == 3 ? p[3] / 255.0f : p[c] * p[3] / (255.0f * 255.0f);
                };
                float want = 0;
                for (int k = 0; k < 4; ++k)
                    want += shown(source.Pixel(x * 2 + k % 2, y * 2 + k / 2)) / 4;
                worst = std::max(worst,
                                 int(std::lround(std::fabs(want - shown(copy.Pixel(x, y))) * 255)));
            }
    EXPECT_LE(worst, 2);
}

TEST_F(PictureCopiesTest, PicturesAtOrAboveTheirSizeNineSlicesAndNearestOnesAreDrawnAsTheyAre) {
    SceneObject& canvas = MakeCanvas();
    TextureRef whole = Icon(), sliced = Icon(), blocky = Icon();
    AddImage(canvas, "Large", {200, 128}, whole);
    AddImage(canvas, "Sliced", {40, 40}, sliced).sliceBorder = {10, 10, 10, 10};
    blocky->filter = TextureFilter::Nearest;
    AddImage(canvas, "Blocky", {30, 30}, blocky);
    std::vector<TextureRef> drawn = DrawnPictures();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], whole);
    EXPECT_EQ(drawn[1], sliced);
    EXPECT_EQ(drawn[2], blocky);
    EXPECT_EQ(ui.Copies().Made(), 0u);
}

TEST_F(PictureCopiesTest, ElementsDrawingOnePictureAtOneSizeShareACopy) {
    SceneObject& canvas = MakeCanvas();
    TextureRef icon = Icon();
    AddImage(canvas, "A", {50, 50}, icon);
    AddImage(canvas, "B", {50, 50}, icon);
    UiPicture& view =
        MakeRect(canvas, "View", {0.5f, 0.5f}, {0, 0}, {50, 50}).AddComponent<UiPicture>(icon);
    (void)view;
    std::vector<TextureRef> drawn = DrawnPictures();
    ASSERT_EQ(drawn.size(), 1u) << "one texture, one batch";
    ExpectSize(drawn[0], 50, 50);
    EXPECT_EQ(ui.Copies().Made(), 1u);
}

TEST_F(PictureCopiesTest, AResizedWindowGetsNewCopiesOnceItsSizeHolds) {
    SceneObject& canvas = MakeCanvas({720, 1280});
    TextureRef icon = Icon();
    AddImage(canvas, "Icon", {100, 100}, icon);
    ExpectSize(DrawnPicture(), 100, 100);
    engine.SetScreenSize({360, 640});  // half the canvas scale
    TextureRef during = DrawnPicture();
    ExpectSize(during, 100, 100);  // a size that may not hold yet keeps the copy it has
    for (int64_t i = 0; i < PictureSizing::kSettleFrames; ++i) DrawnPicture();
    ExpectSize(DrawnPicture(), 50, 50);
    EXPECT_EQ(ui.Copies().Made(), 2u);
    // A larger window again: a picture grown past 1.5 times its copy is copied at once.
    engine.SetScreenSize({864, 1536});
    ExpectSize(DrawnPicture(), 120, 120);
    engine.SetScreenSize({1080, 1920});
    EXPECT_EQ(DrawnPicture(), icon) << "at 150 pixels it is drawn larger than itself";
}

TEST_F(PictureCopiesTest, AScaleAnimationDoesNotMakeACopyEveryFrame) {
    SceneObject& canvas = MakeCanvas();
    TextureRef icon = Icon();
    UiImage& image = AddImage(canvas, "Badge", {100, 100}, icon);
    SceneObject& badge = image.Object();
    // Pops in from a tenth of its size with an overshoot, then pulses without end.
    for (int f = 0; f < 20; ++f) {
        float s = 0.1f + 1.1f * f / 19.0f;
        badge.SetLocalScale({s, s, 1});
        DrawnPicture();
    }
    const uint64_t popped = ui.Copies().Made();
    EXPECT_LE(popped, 8u) << "copies while growing: one each time it outgrows 1.5 times";
    for (int f = 0; f < 120; ++f) {
        float s = 1 + 0.08f * std::sin(f * 0.3f);
        badge.SetLocalScale({s, s, 1});
        DrawnPicture();
    }
    EXPECT_LE(ui.Copies().Made(), popped + 1);
    badge.SetLocalScale({1, 1, 1});
    for (int64_t i = 0; i <= PictureSizing::kSettleFrames; ++i) DrawnPicture();
    ExpectSize(DrawnPicture(), 100, 100);
}

TEST_F(PictureCopiesTest, APreparedPanelHasItsCopiesBeforeItShows) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    AddImage(panel, "Icon", {70, 70}, Icon());
    panel.SetActive(false);
    PrepareToShow(panel);
    DrawnPictures();
    EXPECT_EQ(ui.Copies().Made(), 1u);
    panel.SetActive(true);
    ExpectSize(DrawnPicture(), 70, 70);
    EXPECT_EQ(ui.Copies().Made(), 1u) << "the frame it shows in draws the copy made";
}

TEST_F(PictureCopiesTest, CopiesOutliveTheScreensThatDrewThem) {
    SceneObject& canvas = MakeCanvas();
    TextureRef icon = Icon();
    SceneObject* screen = &AddImage(canvas, "Icon", {64, 64}, icon).Object();
    std::weak_ptr<Texture> first = DrawnPicture();
    // The screen goes and is built again, as a reloaded scene builds it.
    GetScene().DestroyImmediate(*screen);
    screen = &AddImage(canvas, "Icon", {64, 64}, icon).Object();
    EXPECT_EQ(DrawnPicture(), first.lock());
    EXPECT_EQ(ui.Copies().Made(), 1u);
    // Of the sizes no one draws any more, only the latest few stay.
    UiRect& rect = *screen->GetComponent<UiRect>();
    for (int size = 60; size > 30; size -= 6) {
        rect.sizeDelta = {float(size), float(size)};
        for (int64_t i = 0; i <= PictureSizing::kSettleFrames; ++i) DrawnPicture();
    }
    EXPECT_EQ(ui.Copies().Made(), 6u);
    EXPECT_TRUE(first.expired()) << "an old size is dropped once others are kept";
}

TEST_F(PictureCopiesTest, ANewPictureOrNewPixelsGetANewCopy) {
    SceneObject& canvas = MakeCanvas();
    TextureRef icon = Icon();
    UiPicture& view =
        MakeRect(canvas, "View", {0.5f, 0.5f}, {0, 0}, {64, 64}).AddComponent<UiPicture>(icon);
    TextureRef first = DrawnPicture();
    icon->SetPixels(Image::Filled(128, 128, 0, 0, 255, 255));
    TextureRef repainted = DrawnPicture();
    ASSERT_NE(repainted, first);
    EXPECT_EQ(repainted->Pixels().Pixel(10, 10)[2], 255);
    view.texture = std::make_shared<Texture>(Image::Filled(256, 128, 0, 255, 0, 255));
    view.preserveAspect = true;
    TextureRef other = DrawnPicture();
    ExpectSize(other, 64, 32);
    EXPECT_EQ(other->Pixels().Pixel(10, 10)[1], 255);
}

}  // namespace
}  // namespace lr
