#pragma once
// Turns text into glyph quads: font choice, pixel-exact sizing, best fit, outline and shadow.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_mesh.h"

namespace lr {

/// How a piece of text looks, the one set of text settings every text element carries (UiText
/// and Text3D are TextStyles; the input field makes one). Lengths in the local units of the
/// element drawing it.
struct TextStyle {
    float fontSize = 32;  ///< em size
    bool bold = false;
    Color color = Color::Black();
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = false;
    float lineSpacing = 1;
    /// Shrinks the size (down to minFontSize) until the text fits its box.
    bool bestFit = false;
    float minFontSize = 10;
    /// An outline of this width around every glyph (0 = none).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    /// A copy drawn under the text, moved by this offset (y up; zero = none).
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    FontStyle Face() const { return bold ? FontStyle::Bold : FontStyle::Regular; }
};

/// A laid-out text ready to emit. Valid until the painter's next Prepare.
struct PreparedText {
    const TextLayout* layout = nullptr;
    const Font* font = nullptr;
    int fontId = 0;
    int rasterPx = 0;
    /// Layout pixels (x right, y down from the box's top-left) to screen pixels.
    Affine2 pixelToScreen;
    /// Local units per layout pixel.
    float localPerPixel = 1;
    FontMetrics metrics;  ///< at rasterPx
    bool snap = false;    ///< glyphs land on whole screen pixels
};

/// Lays out and emits text for the UI. Glyphs are rasterised at the pixel size they appear on
/// screen (up to kMaxRasterPx, past which quads are scaled), so text stays crisp at any window
/// size. Owns the fonts and the glyph atlas of one UI system.
class TextPainter {
  public:
    static constexpr int kMaxRasterPx = 200;

    explicit TextPainter(
        std::vector<std::string> fontDirectories = FontLibrary::DefaultDirectories());

    /// True when a font is available (searches the font directories on first use).
    bool HasFont() { return fonts_.Get(FontStyle::Regular) != nullptr; }

    /// Lays out `text` in `box` (local units mapped to the screen by `toScreen`; the box may
    /// have no area, then alignment is around its corner). False when no font is available or
    /// `toScreen` collapses the text to nothing. With `resizing` (the text's size on screen is
    /// animating) the glyphs are rasterised at the nearest size at or above the wanted one on a
    /// ladder of sizes about 19% apart and scaled down to it, so a growing or shrinking label
    /// reuses a few raster sizes instead of adding every size it passes through to the atlas.
    bool Prepare(std::string_view text, const TextStyle& style, const Affine2& toScreen, Rect box,
                 PreparedText& out, bool resizing = false);
    /// The raster size for `pixels` on screen when resizing: the smallest ladder size that is
    /// not below it, within [1, kMaxRasterPx].
    static int LadderRasterPx(float pixels);
    /// Emits the prepared text's quads into `mesh` with the glyph atlas, colours multiplied by
    /// `alpha`: one quad per glyph drawing its shadow, outline and fill, or, where a glyph's
    /// outline or shadow would cover a neighbour's fill, the outlines and shadows first and the
    /// fills over them. `shiftPx` moves everything in layout pixels;
    /// with `clipWidthPx` > 0, glyphs are cut to layout x in [0, clipWidthPx].
    void Emit(UiMesh& mesh, const PreparedText& text, const TextStyle& style, float alpha,
              Vec2 shiftPx = {0, 0}, float clipWidthPx = 0);

    GlyphAtlas& Atlas() { return atlas_; }
    FontLibrary& Fonts() { return fonts_; }
    /// True (once) when a glyph did not fit into the atlas since the last call.
    bool TakeOverflow() { return std::exchange(overflow_, false); }

  private:
    struct GlyphInks {
        Color fill, outline, shadow;
    };
    struct PlacedGlyph {
        const AtlasGlyph* glyph;
        Vec2 origin;  ///< the entry's top-left in layout pixels
    };
    /// True when a glyph's outline or shadow meets the fill of a glyph placed before it.
    bool UnderlayReachesFill() const;
    void EmitGlyph(UiMesh& mesh, const PreparedText& text, const PlacedGlyph& placed,
                   const GlyphInks& ink, float clipWidthPx, bool fillOnly);

    FontLibrary fonts_;
    GlyphAtlas atlas_;
    TextLayout layout_;
    std::vector<PlacedGlyph> placed_;
    bool overflow_ = false;
};

}  // namespace lr
