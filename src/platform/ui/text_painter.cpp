/*
 * Turns styled text into glyph quads in two steps. Prepare picks a raster size, lays the text out
 * in pixels of that size and records how those pixels map to the screen; Emit fetches each glyph
 * from the atlas and adds its quads to the mesh. Both share one layout buffer, so a prepared text
 * must be emitted before the next Prepare. Emit also decides whether outlines and shadows need a
 * pass of their own beneath the fills.
 */
#include "platform/ui/text_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lr {

TextPainter::TextPainter(std::vector<std::string> fontDirectories)
    : fonts_(std::move(fontDirectories)) {}

// Rounds up to a coarse step so that a changing size reuses few raster sizes. For 20 pixels the
// steps run 8, 9.5, 11.3, 13.5, 16, 19.0, 22.6, giving 23; 5.2 pixels gives 6.
int TextPainter::LadderRasterPx(float pixels) {
    // Four steps per doubling from 8 pixels; below that every whole size.
    constexpr float kStep = 1.189207f;  // 2^(1/4)
    float size = 8;
    while (size < pixels && size < kMaxRasterPx) size *= kStep;
    if (pixels < 8) size = std::ceil(pixels);
    // The small subtraction keeps a step that float error put just above a whole number from
    // rounding up to the next one.
    return std::clamp(static_cast<int>(std::ceil(size - 1e-3f)), 1, kMaxRasterPx);
}

bool TextPainter::Prepare(std::string_view text, const TextStyle& style, const Affine2& toScreen,
                          Rect box, PreparedText& out, bool resizing) {
    const Font* font = fonts_.Get(style.Face());
    if (!font) return false;
    const float scale = toScreen.UniformScale();
    // Written as negated comparisons so that NaN is refused as well.
    if (!(scale > 1e-6f) || !(style.fontSize > 0)) return false;

    // Returns the raster size and the factor k from layout pixels to screen pixels. A desired 20.4
    // normally gives raster 20 and k 1; while resizing, a desired 20 gives raster 23 and k of
    // about 0.87.
    auto rasterFor = [&](float localSize) {
        float desired = localSize * scale;
        if (resizing) {
            int raster = LadderRasterPx(desired);
            return std::pair{raster, desired / static_cast<float>(raster)};
        }
        int raster = std::clamp(static_cast<int>(std::lround(desired)), 1, kMaxRasterPx);
        // Below the cap the glyphs are drawn 1:1 at the rounded size so they stay sharp.
        float k = desired > kMaxRasterPx ? desired / kMaxRasterPx : 1.0f;
        return std::pair{raster, k};
    };
    auto layoutAt = [&](float localSize) {
        auto [raster, k] = rasterFor(localSize);
        TextLayoutOptions o;
        o.pixelSize = static_cast<float>(raster);
        // The box is expressed in layout pixels, so wrapping and alignment still match the screen
        // after scaling by k. A box 100 wide at scale 2 with k 0.8 becomes 250.
        o.box = box.Size() * (scale / k);
        o.align = style.align;
        o.valign = style.valign;
        o.wrap = style.wrap;
        o.lineSpacing = style.lineSpacing;
        layout_.Build(*font, text, o);
        return std::pair{raster, k};
    };

    auto [raster, k] = layoutAt(style.fontSize);
    if (style.bestFit) {
        Vec2 boxPx = box.Size() * scale;
        // Measures whatever layout_ holds, so kk must come from the layoutAt call just before.
        // With wrap only the height is tested, as lines are already broken to the width.
        auto fits = [&](float kk) {
            Vec2 s = layout_.Size() * kk;
            return s.y <= boxPx.y + 0.5f && (style.wrap || s.x <= boxPx.x + 0.5f);
        };
        if (!fits(k)) {
            // Largest whole pixel size that fits, by bisection between the minimum and now.
            float minSize = std::min(style.minFontSize, style.fontSize);
            // hi is a size known not to fit; lo is taken as fitting without a test, so text too
            // big even at the minimum is used at that size and overflows. From 10 and 20, with 13
            // the largest that fits, the tries are 15, 12, 13 and 14.
            int lo = std::max(1, static_cast<int>(std::floor(minSize * scale)));
            int hi = raster;
            while (hi - lo > 1) {
                int mid = (lo + hi) / 2;
                float kk = layoutAt(mid / scale).second;
                if (fits(kk))
                    lo = mid;
                else
                    hi = mid;
            }
            // The last try may have been one that did not fit, so layout_ has to be rebuilt at the
            // chosen size.
            std::tie(raster, k) = layoutAt(lo / scale);
        }
    }

    // A pointer to the shared buffer, not a copy: the next Prepare overwrites it.
    out.layout = &layout_;
    out.font = font;
    // Tells the faces apart in atlas lookups. Fonts are compared by pointer, so a style that
    // resolves to the regular font shares its entries.
    out.fontId = font == fonts_.Get(FontStyle::Regular) ? 0 : 1;
    out.rasterPx = raster;
    out.localPerPixel = k / scale;
    // Layout pixels start at the top-left with y down, local units have y up, hence max.y here and
    // the negative y scale below.
    Vec2 topLeft{box.min.x, box.max.y};
    out.pixelToScreen = toScreen * Affine2::Translation(topLeft) *
                        Affine2::Scaling({out.localPerPixel, -out.localPerPixel});
    out.metrics = font->Metrics(static_cast<float>(raster));
    const Affine2& m = out.pixelToScreen;
    // Snapping needs one layout pixel to be one screen pixel without rotation. A k of 0.87 turns
    // it off, so text being resized moves smoothly rather than in whole pixels.
    out.snap = m.IsAxisAligned() && std::fabs(m.a - 1) < 1e-3f && std::fabs(m.d - 1) < 1e-3f;
    return true;
}

void TextPainter::Emit(UiMesh& mesh, const PreparedText& text, const TextStyle& style, float alpha,
                       Vec2 shiftPx, float clipWidthPx) {
    if (!text.layout) return;
    const float textAlpha = style.color.a * alpha;
    if (textAlpha <= 0) return;
    const float pxPerLocal = 1.0f / text.localPerPixel;
    GlyphInks ink{style.color.WithAlpha(textAlpha), Color::Clear(), Color::Clear()};
    int outlinePx = 0;
    if (style.outlineWidth > 0) {
        // A requested outline is at least one pixel, so it does not vanish on small text. A width
        // of 0.04 at 50 pixels per unit gives 2.
        outlinePx =
            std::clamp(static_cast<int>(std::lround(style.outlineWidth * pxPerLocal)), 1, 16);
        // Scaled by the text's alpha too, so the outline fades together with the fill.
        ink.outline = style.outlineColor.WithAlpha(style.outlineColor.a * textAlpha);
    }
    // The shadow moves by whole layout pixels (whole screen pixels where the text is snapped).
    int shadowX = 0, shadowY = 0;
    if (style.shadowColor.a > 0) {
        shadowX = static_cast<int>(std::lround(style.shadowOffset.x * pxPerLocal));
        // Negated because the style's offset has y up and layout pixels have y down.
        shadowY = static_cast<int>(std::lround(-style.shadowOffset.y * pxPerLocal));
        // An offset that rounds to zero both ways leaves the shadow colour clear.
        if (shadowX != 0 || shadowY != 0)
            ink.shadow = style.shadowColor.WithAlpha(style.shadowColor.a * textAlpha);
    }

    placed_.clear();
    for (const LaidGlyph& lg : text.layout->Glyphs()) {
        // Outline and shadow are part of the lookup, so a style change asks for different entries.
        // The returned pointers stay in placed_ until the quads are emitted and must remain valid
        // through the later lookups of this loop.
        const AtlasGlyph* g = atlas_.Get(*text.font, text.fontId, lg.glyph, text.rasterPx,
                                         outlinePx, shadowX, shadowY);
        if (!g) {
            // A glyph the atlas cannot supply is left out and flagged; the rest of the text is
            // still drawn.
            overflow_ = true;
            continue;
        }
        if (g->width > 0)
            placed_.push_back({g, {lg.x + shiftPx.x + g->left, lg.baseline + shiftPx.y + g->top}});
    }
    if ((ink.outline.a > 0 || ink.shadow.a > 0) && UnderlayReachesFill()) {
        // One glyph's outline or shadow would cover a neighbour's fill: all outlines and
        // shadows first, then all fills.
        const GlyphInks under{Color::Clear(), ink.outline, ink.shadow};
        const GlyphInks over{ink.fill, Color::Clear(), Color::Clear()};
        // The first pass covers whole entries with the fill clear, the second only the fill boxes.
        // That costs up to two quads per glyph, which is why text without such overlaps takes the
        // single pass below.
        for (const PlacedGlyph& p : placed_) EmitGlyph(mesh, text, p, under, clipWidthPx, false);
        for (const PlacedGlyph& p : placed_) EmitGlyph(mesh, text, p, over, clipWidthPx, true);
        return;
    }
    for (const PlacedGlyph& p : placed_) EmitGlyph(mesh, text, p, ink, clipWidthPx, false);
}

bool TextPainter::UnderlayReachesFill() const {
    // Only earlier glyphs matter: a later glyph's fill is drawn over an earlier one's outline.
    for (size_t k = 1; k < placed_.size(); ++k) {
        const AtlasGlyph& above = *placed_[k].glyph;
        for (size_t j = 0; j < k; ++j) {
            const AtlasGlyph& below = *placed_[j].glyph;
            const Vec2 d = placed_[k].origin - placed_[j].origin;
            // Bitmaps are compared on whole pixels. With fillX 2, fillWidth 8 and above.width 12,
            // only a dx from -9 to 9 passes the horizontal box test.
            const int dx = static_cast<int>(std::lround(d.x)),
                      dy = static_cast<int>(std::lround(d.y));
            // Boxes first: most pairs are apart.
            if (dx + above.width <= below.fillX || dx >= below.fillX + below.fillWidth ||
                dy + above.height <= below.fillY || dy >= below.fillY + below.fillHeight)
                continue;
            if (atlas_.OutlineMeetsFill(above, dx, dy, below)) return true;
        }
    }
    return false;
}

void TextPainter::EmitGlyph(UiMesh& mesh, const PreparedText& text, const PlacedGlyph& placed,
                            const GlyphInks& ink, float clipWidthPx, bool fillOnly) {
    const AtlasGlyph& g = *placed.glyph;
    // The quad: the whole entry, or only the fill's bitmap inside it.
    Vec2 origin = placed.origin;
    Vec2 size{static_cast<float>(g.width), static_cast<float>(g.height)};
    int x = g.x, y = g.y;
    if (fillOnly) {
        // Without a fill bitmap the second pass has nothing to add.
        if (g.fillWidth == 0) return;
        origin = origin + Vec2{static_cast<float>(g.fillX), static_cast<float>(g.fillY)};
        size = {static_cast<float>(g.fillWidth), static_cast<float>(g.fillHeight)};
        x += g.fillX;
        y += g.fillY;
    }
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    Vec2 uv0{x * inv, y * inv};
    Vec2 uv1{(x + size.x) * inv, (y + size.y) * inv};
    // The visible range runs from 0 to clipWidthPx in layout pixels; zero or less means no
    // clipping. A quad at -3 with width 10 becomes one at 0 with width 7, its left texture edge
    // moved by 3 texels.
    if (clipWidthPx > 0) {
        // Cut the quad to the clip range, moving its texture coordinates along.
        float cut0 = std::max(0.0f, -origin.x),
              cut1 = std::max(0.0f, origin.x + size.x - clipWidthPx);
        // Nothing is left inside the range; going on would give a quad of zero or negative width.
        if (cut0 + cut1 >= size.x) return;
        uv0.x += cut0 * inv;
        uv1.x -= cut1 * inv;
        origin.x += cut0;
        size.x -= cut0 + cut1;
    }
    UiGlyphQuad quad;
    const Affine2& m = text.pixelToScreen;
    // Only the first corner is rounded and the size added to it. Rounding each corner separately
    // could stretch or shrink a glyph by a pixel and blur it.
    if (text.snap) {
        Vec2 p = m.Apply(origin);
        p = {std::round(p.x), std::round(p.y)};
        quad.corners[0] = p;
        quad.corners[1] = {p.x + size.x, p.y};
        quad.corners[2] = p + size;
        quad.corners[3] = {p.x, p.y + size.y};
    } else {
        // Each corner is transformed on its own, so rotation and scaling carry over to the quad.
        quad.corners[0] = m.Apply(origin);
        quad.corners[1] = m.Apply({origin.x + size.x, origin.y});
        quad.corners[2] = m.Apply(origin + size);
        quad.corners[3] = m.Apply({origin.x, origin.y + size.y});
    }
    quad.uv0 = uv0;
    quad.uv1 = uv1;
    quad.fill = ink.fill;
    quad.outline = ink.outline;
    quad.shadow = ink.shadow;
    mesh.AddGlyphQuad(quad);
}

}  // namespace lr
