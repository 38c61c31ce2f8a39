#include "platform/ui/text_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lr {

TextPainter::TextPainter(std::vector<std::string> fontDirectories)
    : fonts_(std::move(fontDirectories)) {}

int TextPainter::LadderRasterPx(float pixels) {
    // Four steps per doubling from 8 pixels; below that every whole size.
    constexpr float kStep = 1.189207f;  // 2^(1/4)
    float size = 8;
    while (size < pixels && size < kMaxRasterPx) size *= kStep;
    if (pixels < 8) size = std::ceil(pixels);
    return std::clamp(static_cast<int>(std::ceil(size - 1e-3f)), 1, kMaxRasterPx);
}

bool TextPainter::Prepare(std::string_view text, const TextStyle& style, const Affine2& toScreen,
                          Rect box, PreparedText& out, bool resizing) {
    const Font* font = fonts_.Get(style.Face());
    if (!font) return false;
    const float scale = toScreen.UniformScale();
    if (!(scale > 1e-6f) || !(style.fontSize > 0)) return false;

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
        auto fits = [&](float kk) {
            Vec2 s = layout_.Size() * kk;
            return s.y <= boxPx.y + 0.5f && (style.wrap || s.x <= boxPx.x + 0.5f);
        };
        if (!fits(k)) {
            // Largest whole pixel size that fits, by bisection between the minimum and now.
            float minSize = std::min(style.minFontSize, style.fontSize);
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
            std::tie(raster, k) = layoutAt(lo / scale);
        }
    }

    out.layout = &layout_;
    out.font = font;
    out.fontId = font == fonts_.Get(FontStyle::Regular) ? 0 : 1;
    out.rasterPx = raster;
    out.localPerPixel = k / scale;
    Vec2 topLeft{box.min.x, box.max.y};
    out.pixelToScreen = toScreen * Affine2::Translation(topLeft) *
                        Affine2::Scaling({out.localPerPixel, -out.localPerPixel});
    out.metrics = font->Metrics(static_cast<float>(raster));
    const Affine2& m = out.pixelToScreen;
    out.snap = m.IsAxisAligned() && std::fabs(m.a - 1) < 1e-3f && std::fabs(m.d - 1) < 1e-3f;
    return true;
}

void TextPainter::Emit(UiMesh& mesh, const PreparedText& text, const TextStyle& style, float alpha,
                       Vec2 shiftPx, float clipWidthPx) {
    if (!text.layout) return;
    mesh.SetTexture(TextureRef());
    const float pxPerLocal = 1.0f / text.localPerPixel;
    int outlinePx = 0;
    if (style.outlineWidth > 0)
        outlinePx =
            std::clamp(static_cast<int>(std::lround(style.outlineWidth * pxPerLocal)), 1, 16);
    if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) {
        Vec2 offset{style.shadowOffset.x * pxPerLocal, -style.shadowOffset.y * pxPerLocal};
        Color c = style.shadowColor;
        EmitPass(mesh, text, c.WithAlpha(c.a * style.color.a * alpha), outlinePx, shiftPx + offset,
                 clipWidthPx);
    }
    if (outlinePx > 0) {
        Color c = style.outlineColor;
        EmitPass(mesh, text, c.WithAlpha(c.a * style.color.a * alpha), outlinePx, shiftPx,
                 clipWidthPx);
    }
    EmitPass(mesh, text, style.color.WithAlpha(style.color.a * alpha), 0, shiftPx, clipWidthPx);
}

void TextPainter::EmitPass(UiMesh& mesh, const PreparedText& text, Color color, int outlinePx,
                           Vec2 shift, float clipWidthPx) {
    if (color.a <= 0) return;
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    const Affine2& m = text.pixelToScreen;
    for (const LaidGlyph& lg : text.layout->Glyphs()) {
        const AtlasGlyph* g =
            atlas_.Get(*text.font, text.fontId, lg.glyph, text.rasterPx, outlinePx);
        if (!g) {
            overflow_ = true;
            continue;
        }
        if (g->width == 0) continue;
        Vec2 origin{lg.x + shift.x + g->left, lg.baseline + shift.y + g->top};
        Vec2 uv0{g->x * inv, g->y * inv};
        Vec2 uv1{(g->x + g->width) * inv, (g->y + g->height) * inv};
        float w = static_cast<float>(g->width), h = static_cast<float>(g->height);
        if (clipWidthPx > 0) {
            // Cut the quad to the clip range, moving its texture coordinates along.
            float cut0 = std::max(0.0f, -origin.x),
                  cut1 = std::max(0.0f, origin.x + w - clipWidthPx);
            if (cut0 + cut1 >= w) continue;
            float du = (uv1.x - uv0.x) / w;
            uv0.x += cut0 * du;
            uv1.x -= cut1 * du;
            origin.x += cut0;
            w -= cut0 + cut1;
        }
        if (text.snap) {
            Vec2 p = m.Apply(origin);
            p = {std::round(p.x), std::round(p.y)};
            mesh.AddScreenQuad(p, {p.x + w, p.y}, {p.x + w, p.y + h}, {p.x, p.y + h}, uv0, uv1,
                               color);
        } else {
            mesh.AddScreenQuad(m.Apply(origin), m.Apply({origin.x + w, origin.y}),
                               m.Apply({origin.x + w, origin.y + h}),
                               m.Apply({origin.x, origin.y + h}), uv0, uv1, color);
        }
    }
}

}  // namespace lr
