// The glyph atlas: what one entry holds, and letting go of glyphs not drawn for a while.

#include "platform/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/font_library.h"

namespace lr {
namespace {

class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = fonts.Get(FontStyle::Bold);
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // The entry's texels, row by row.
    static std::vector<uint8_t> Texels(const GlyphAtlas& atlas, const AtlasGlyph& g) {
        std::vector<uint8_t> out;
        const auto& pixels = atlas.Pixels();
        for (int y = g.y; y < g.y + g.height; ++y) {
            auto row = pixels.begin() + (size_t(y) * size_t(atlas.Size()) + size_t(g.x)) * 4;
            out.insert(out.end(), row, row + g.width * 4);
        }
        return out;
    }
    FontLibrary fonts;
    const Font* font = nullptr;
};

TEST_F(GlyphAtlasTest, AnEntryHoldsFillOutlineAndShadowSideBySide) {
    GlyphAtlas atlas(256);
    const int glyph = font->GlyphIndex(U'I');
    const AtlasGlyph plain = *atlas.Get(*font, 1, glyph, 40, 0);
    const AtlasGlyph styled = *atlas.Get(*font, 1, glyph, 40, 3, 0, 5);
    // Grown by the outline on every side, and by the shadow downwards.
    EXPECT_EQ(styled.width, plain.width + 6);
    EXPECT_EQ(styled.height, plain.height + 6 + 5);
    EXPECT_EQ(styled.left, plain.left - 3);
    EXPECT_EQ(styled.top, plain.top - 3);
    EXPECT_EQ(styled.fillX, 3);
    EXPECT_EQ(styled.fillY, 3);
    // An "I" is a solid bar: its middle is filled, outlined and shadowed; the outline's margin
    // has no fill; the shadow reaches below the outline.
    std::vector<uint8_t> t = Texels(atlas, styled);
    auto at = [&](int x, int y) { return &t[(size_t(y) * size_t(styled.width) + size_t(x)) * 4]; };
    const int mid = styled.width / 2;
    EXPECT_EQ(at(mid, styled.height / 2)[0], 255);
    EXPECT_EQ(at(mid, styled.height / 2)[1], 255);
    EXPECT_EQ(at(mid, styled.height / 2)[2], 255);
    EXPECT_EQ(at(mid, 1)[0], 0);
    EXPECT_GT(at(mid, 1)[1], 0);
    EXPECT_EQ(at(mid, styled.height - 2)[1], 0);
    EXPECT_EQ(at(mid, styled.height - 2)[2], 255);
}

TEST_F(GlyphAtlasTest, AFullAtlasLetsGoOfGlyphsNotUsedSinceAFrameAndKeepsTheRestAsTheyWere) {
    GlyphAtlas atlas(256);
    auto fill = [&](char32_t from, int64_t frame) {
        atlas.SetFrame(frame);
        std::vector<int> got;
        for (char32_t c = from; c < from + 26; ++c) {
            if (!atlas.Get(*font, 1, font->GlyphIndex(c), 44, 2)) break;
            got.push_back(font->GlyphIndex(c));
        }
        return got;
    };
    std::vector<int> old = fill(U'a', 1);
    std::vector<int> recent = fill(U'A', 300);
    ASSERT_LT(old.size() + recent.size(), 52u) << "the atlas did not fill up";
    ASSERT_FALSE(recent.empty());
    const AtlasGlyph before = *atlas.Get(*font, 1, recent.back(), 44, 2);
    const std::vector<uint8_t> texels = Texels(atlas, before);
    const uint64_t generation = atlas.Generation();

    EXPECT_EQ(atlas.Compact(300), recent.size());
    EXPECT_NE(atlas.Generation(), generation);
    const AtlasGlyph after = *atlas.Get(*font, 1, recent.back(), 44, 2);
    EXPECT_EQ(atlas.GlyphCount(), recent.size());  // found, not made again
    EXPECT_EQ(Texels(atlas, after), texels);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    // The glyph that did not fit does now, in the room the old ones took.
    EXPECT_NE(atlas.Get(*font, 1, font->GlyphIndex(U'A' + char32_t(recent.size())), 44, 2),
              nullptr);
}

}  // namespace
}  // namespace lr
