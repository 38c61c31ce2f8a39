// The outline under a glyph: its coverage grown over a disc with a soft edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/ui/glyph_atlas.h"

namespace lr {
namespace {

// The outline by definition: every output pixel takes the strongest weighted source pixel
// within the disc around it.
GlyphBitmap DilateByDefinition(const GlyphBitmap& in, int r) {
    GlyphBitmap out;
    out.width = in.width + 2 * r;
    out.height = in.height + 2 * r;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float best = 0;
            for (int dy = -r - 1; dy <= r + 1; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    int sx = x - r + dx, sy = y - r + dy;
                    if (sx < 0 || sy < 0 || sx >= in.width || sy >= in.height) continue;
                    float w = std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
                    best = std::max(best, in.coverage[size_t(sy * in.width + sx)] * w);
                }
            out.coverage[size_t(y * out.width + x)] = uint8_t(best + 0.5f);
        }
    return out;
}

TEST(GlyphOutline, GrowsCoverageOverADiscWithASoftEdge) {
    std::mt19937 random(7);
    for (int radius : {1, 2, 3, 5}) {
        GlyphBitmap in;
        in.width = 13;
        in.height = 9;
        in.left = 2;
        in.top = -8;
        in.coverage.resize(size_t(in.width * in.height));
        // Empty pixels, full ones and edges in between, as a rasterised glyph has.
        for (auto& c : in.coverage) {
            int kind = int(random() % 3);
            c = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(random() % 256);
        }
        GlyphBitmap out;
        DilateGlyph(in, radius, out);
        GlyphBitmap expected = DilateByDefinition(in, radius);
        EXPECT_EQ(out.width, expected.width);
        EXPECT_EQ(out.height, expected.height);
        EXPECT_EQ(out.left, in.left - radius);
        EXPECT_EQ(out.top, in.top - radius);
        EXPECT_EQ(out.coverage, expected.coverage) << "radius " << radius;
    }
}

TEST(GlyphOutline, ASolidShapeGrowsAsByDefinitionThoughOnlyItsEdgesSpread) {
    // A ring with a soft rim and a flat inside, as a big glyph's stroke has.
    GlyphBitmap in;
    in.width = in.height = 41;
    in.coverage.resize(size_t(in.width * in.height));
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float d = std::hypot(x - 20.0f, y - 20.0f);
            float c = std::clamp(std::min(18.5f - d, d - 6.5f), 0.0f, 1.0f);
            in.coverage[size_t(y * in.width + x)] = uint8_t(c * 255 + 0.5f);
        }
    for (int radius : {1, 2, 6, 12}) {
        GlyphBitmap out;
        DilateGlyph(in, radius, out);
        EXPECT_EQ(out.coverage, DilateByDefinition(in, radius).coverage) << "radius " << radius;
    }
}

}  // namespace
}  // namespace lr
