/*
 * Builds small textures with each pattern generator and compares single pixels or whole pixel
 * buffers with values worked out by hand. Pixels are packed into one number, so colour and alpha
 * are checked together. Noise has no fixed expected picture, so its test checks properties
 * instead: same seed same result, range, and a smooth wrap. Out-of-range sizes must still yield a
 * usable texture.
 */
#include "platform/render/procedural_texture.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

uint32_t Rgba(const TextureRef& t, int x, int y) {
    auto p = t->Pixels().Pixel(x, y);
    // Red goes into the top byte, so expected values read as 0xRRGGBBAA.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(ProceduralTexture, PatternsPutTheirColoursWhereExpected) {
    const Color red{1, 0, 0}, blue{0, 0, 1};
    TextureRef checker = CheckerTexture(8, 2, red, blue);
    EXPECT_EQ(Rgba(checker, 0, 0), 0xff0000ffu);
    EXPECT_EQ(Rgba(checker, 7, 0), 0x0000ffffu);
    // Two cells over 8 pixels make 4-pixel squares; (0, 0) and (7, 7) lie in diagonal squares and
    // share a colour.
    EXPECT_EQ(Rgba(checker, 7, 7), 0xff0000ffu);

    TextureRef gradient = VerticalGradientTexture(16, red, blue, 2);
    EXPECT_EQ(gradient->Width(), 2);
    EXPECT_EQ(Rgba(gradient, 0, 0), 0xff0000ffu);
    EXPECT_EQ(Rgba(gradient, 1, 15), 0x0000ffffu);

    // Four horizontal stripes, each a quarter of its period.
    TextureRef stripes = StripesTexture(4, 32, blue, red, 4, 0.25f);
    int redRows = 0;
    for (int y = 0; y < 32; ++y) redRows += Rgba(stripes, 0, y) == 0xff0000ffu;
    // 32 rows in 4 periods are 8 rows each, a quarter of which is 2 red rows: 4 * 2 = 8.
    EXPECT_EQ(redRows, 8);
    EXPECT_EQ(Rgba(stripes, 0, 0), 0xff0000ffu);

    TextureRef dash = DashTexture(8, 8, Color::White(), 0.5f, 0.5f);
    EXPECT_EQ(Rgba(dash, 4, 1), 0xffffffffu);
    EXPECT_EQ(Rgba(dash, 4, 6) & 0xff, 0u);  // gap
    EXPECT_EQ(Rgba(dash, 0, 1) & 0xff, 0u);  // beside the line

    TextureRef spot = RadialGradientTexture(16, Color::White());
    EXPECT_GT(Rgba(spot, 8, 8) & 0xff, 200u);
    EXPECT_EQ(Rgba(spot, 0, 0) & 0xff, 0u);
}

TEST(ProceduralTexture, NoiseIsRepeatableTileableAndStaysBetweenItsColours) {
    const Color dark{0.2f, 0.2f, 0.2f}, light{0.6f, 0.6f, 0.6f};
    TextureRef a = NoiseTexture(32, dark, light, 4, 3, 9);
    TextureRef b = NoiseTexture(32, dark, light, 4, 3, 9);
    // Only the last argument differs from the two above, and that alone must change the pixels.
    TextureRef c = NoiseTexture(32, dark, light, 4, 3, 10);
    EXPECT_EQ(a->Pixels().rgba, b->Pixels().rgba);
    EXPECT_NE(a->Pixels().rgba, c->Pixels().rgba);
    int maxStep = 0, maxWrapStep = 0;
    for (int y = 0; y < 32; ++y) {
        int v = a->Pixels().Pixel(0, y)[0];
        // The limits are the two colours as bytes: 0.2 * 255 = 51 and 0.6 * 255 = 153.
        EXPECT_GE(v, 51);
        EXPECT_LE(v, 153);
        maxStep = std::max(maxStep, std::abs(v - a->Pixels().Pixel(1, y)[0]));
        // Column 31 is column 0's neighbour when the texture repeats.
        maxWrapStep = std::max(maxWrapStep, std::abs(v - a->Pixels().Pixel(31, y)[0]));
    }
    // Across the wrap the noise is as smooth as between neighbours inside.
    EXPECT_LE(maxWrapStep, maxStep + 6);
}

TEST(ProceduralTexture, BadSizesGiveASmallValidTexture) {
    TextureRef t = NoiseTexture(0, Color::Black(), Color::White());
    EXPECT_TRUE(t->Pixels().IsValid());
    // A size of zero is raised to one pixel.
    EXPECT_EQ(t->Width(), 1);
    EXPECT_TRUE(CheckerTexture(-5, 0, Color::Black(), Color::White())->Pixels().IsValid());
}

}  // namespace
}  // namespace lr
