/*
 * Turns an image component into polygons in the frame's mesh: a plain rectangle, a stretched
 * sprite, a round band or nine slices. Paint settles the rectangle, style and texture, has
 * BuildFillRegions express the partial fill as at most two sets of half-planes, and passes each
 * shape through AddFilledPolygon, which clips it to them. The regions come from the whole final
 * rectangle, so a fill cuts across slices and band segments as one shape. The texture is set on
 * the mesh before the polygons that use it are added.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace lr {

// Returns how many entries of `out` hold a visible region. FillMethod::None is answered before
// `amount` is looked at, so its region has no planes and keeps the whole image even at amount 0.
int BuildFillRegions(Rect r, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                     FillRegion out[2]) {
    out[0] = {};
    if (method == FillMethod::None) return 1;
    if (!(amount > 0)) return 0;  // NaN reads as empty
    if (amount >= 1) return 1;
    FillRegion& f = out[0];
    f.planes = 1;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == FillOrigin::Right) {
                // From x 0 to 200 with amount 0.25, the right origin keeps x >= 150; the left one
                // keeps -x >= -50, which is x <= 50.
                f.normal[0] = {1, 0};
                f.offset[0] = r.max.x - amount * r.Width();
            } else {
                f.normal[0] = {-1, 0};
                f.offset[0] = -(r.min.x + amount * r.Width());
            }
            return 1;
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top) {
                f.normal[0] = {0, 1};
                f.offset[0] = r.max.y - amount * r.Height();
            } else {
                f.normal[0] = {0, -1};
                f.offset[0] = -(r.min.y + amount * r.Height());
            }
            return 1;
        case FillMethod::Radial360:
            break;
        case FillMethod::None:
            return 1;
    }
    // Radial: angles measured on the rectangle squashed to a square, so an eighth of a fill
    // from the bottom reaches the corner whatever the aspect. Pieces of at most 180 degrees
    // are each the intersection of two half-planes through the centre.
    float start = 90;
    if (origin == FillOrigin::Bottom) start = -90;
    if (origin == FillOrigin::Right) start = 0;
    if (origin == FillOrigin::Left) start = 180;
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    const Vec2 c = r.Center();
    const Vec2 half = r.Size() * 0.5f;
    auto dir = [&](float degrees) {
        float a = degrees * kDegToRad;
        return Vec2{std::cos(a) * half.x, std::sin(a) * half.y};
    };
    // A clockwise fill of 0.75 from the top sweeps 270 degrees and gives the bounds 90, -90 and
    // -180: first the right half, then the lower left quarter.
    float bounds[3] = {start, start + sign * std::min(sweep, 180.0f), start + sign * sweep};
    int pieces = sweep > 180.0f ? 2 : 1;
    for (int i = 0; i < pieces; ++i) {
        float from = bounds[i], to = bounds[i + 1];
        float lo = sign > 0 ? from : to, hi = sign > 0 ? to : from;  // counter-clockwise lo -> hi
        Vec2 dLo = dir(lo), dHi = dir(hi);
        FillRegion& g = out[i];
        g.planes = 2;
        // Each normal is its edge direction turned a quarter towards the inside of the piece. It
        // is not of unit length, but the offset uses the same normal, so the plane still passes
        // through the centre.
        g.normal[0] = {-dLo.y, dLo.x};
        g.normal[1] = {dHi.y, -dHi.x};
        g.offset[0] = g.normal[0].x * c.x + g.normal[0].y * c.y;
        g.offset[1] = g.normal[1].x * c.x + g.normal[1].y * c.y;
    }
    return pieces;
}

Rect FitAspect(Rect r, float aspect) {
    if (!(aspect > 0) || r.IsEmpty()) return r;
    Vec2 size = r.Size();
    // A 200 x 100 rectangle becomes 100 x 100 for aspect 1 and 200 x 50 for aspect 4.
    Vec2 fitted =
        size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    Vec2 c = r.Center();
    return {c - fitted * 0.5f, c + fitted * 0.5f};
}

void AddFilledPolygon(UiMesh& mesh, const UiPolygon& quad, const FillRegion* regions,
                      int regionCount, const UiShapeStyle& style) {
    for (int i = 0; i < regionCount; ++i) {
        // Each region clips a fresh copy: the second piece of a wide radial fill lies outside the
        // first, so clips that built up would leave nothing of it.
        UiPolygon p = quad;
        for (int k = 0; k < regions[i].planes; ++k)
            p.Clip(regions[i].normal[k], regions[i].offset[k]);
        mesh.AddPolygon(p, style);
    }
}

void AddRoundBand(UiMesh& mesh, Rect r, float inner, const FillRegion* regions, int regionCount,
                  const UiShapeStyle& style) {
    // The outer edge circumscribes the ellipse and the inner one is inscribed in the hole, so
    // the band covers every pixel between them.
    constexpr int kSegments = 32;
    constexpr float kStep = 2 * kPi / kSegments;
    // Half a step is 5.625 degrees, so this is about 1.0048 and puts the middle of each outer
    // chord on the ellipse.
    const float outer = 1 / std::cos(kStep / 2);
    const Vec2 c = r.Center(), half = r.Size() * 0.5f;
    auto point = [&](float share, int segment) {
        float a = segment * kStep;
        Vec2 p{c.x + half.x * share * std::cos(a), c.y + half.y * share * std::sin(a)};
        // Texture rows run top to bottom while local y runs up.
        return UiPoint{p, {(p.x - r.min.x) / r.Width(), (r.max.y - p.y) / r.Height()}};
    };
    for (int i = 0; i < kSegments; ++i) {
        UiPolygon piece;
        piece.points[piece.count++] = point(outer, i);
        piece.points[piece.count++] = point(outer, i + 1);
        piece.points[piece.count++] = point(inner, i + 1);
        // At an inner share of 0 both inner points would be the centre, so the piece stays a
        // triangle.
        if (inner > 0) piece.points[piece.count++] = point(inner, i);
        // Past the rectangle's sides nothing was drawn before.
        piece.Clip({1, 0}, r.min.x);
        piece.Clip({-1, 0}, -r.max.x);
        piece.Clip({0, 1}, r.min.y);
        piece.Clip({0, -1}, -r.max.y);
        AddFilledPolygon(mesh, piece, regions, regionCount, style);
    }
}

void UiImage::Paint(const UiLayout& layout, UiPaintContext& context) {
    Rect r = layout.local;
    if (r.IsEmpty()) return;
    const Texture* tex = sprite && sprite->HasPixels() ? sprite.get() : nullptr;
    const bool sliced = tex && !sliceBorder.IsZero();
    // Done before the style and the fill regions are built, so that rounding and filling follow
    // the fitted rectangle.
    if (tex && preserveAspect && !sliced)
        r = FitAspect(r, float(tex->Width()) / float(tex->Height()));

    UiShapeStyle style;
    style.toScreen = layout.toScreen;
    Color c = DrawnColor(context.frame);
    style.color = c.WithAlpha(c.a * layout.alpha);
    style.shape = r;
    style.cornerRadius = cornerRadius;
    if (style.color.a <= 0) return;

    FillRegion regions[2];
    int regionCount =
        BuildFillRegions(r, fillMethod, fillOrigin, fillClockwise, fillAmount, regions);
    // Leaves before sizing_ is asked, so an empty fill makes no scaled copy.
    if (regionCount == 0) return;

    if (!tex) {
        context.mesh.SetTexture(TextureRef());
    } else if (sliced) {
        // Its corners keep their texels while its middle stretches: drawn as it is.
        context.mesh.SetTexture(sprite);
    } else {
        context.mesh.SetTexture(sizing_.Choose(sprite, DrawnPixels(layout.toScreen, r), context));
    }
    if (!tex) {
        AddFilledPolygon(context.mesh, UiPolygon::Quad(r.min, r.max, {}, {}), regions, regionCount,
                         style);
        return;
    }
    if (!sliced && roundInner >= 0) {
        AddRoundBand(context.mesh, r, std::min(roundInner, 1.0f), regions, regionCount, style);
        return;
    }
    if (!sliced) {
        AddFilledPolygon(context.mesh, UiPolygon::Quad(r.min, r.max, {0, 0}, {1, 1}), regions,
                         regionCount, style);
        return;
    }

    // Nine slices: edges in canvas units, shrunk together when the rectangle is too small.
    float tw = float(tex->Width()), th = float(tex->Height());
    float l = sliceBorder.left * borderScale, rr = sliceBorder.right * borderScale;
    float b = sliceBorder.bottom * borderScale, t = sliceBorder.top * borderScale;
    // Edges of 80 and 120 in a width of 100 are scaled by 0.5 to 40 and 60, leaving a middle of
    // zero width that the loop skips.
    if (l + rr > r.Width()) {
        float k = r.Width() / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.Height()) {
        float k = r.Height() / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rr, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b, r.max.y - t, r.max.y};
    // Uses the border before borderScale and shrinking, so a squeezed edge still shows all of its
    // texels. A left edge of 16 in a sprite 64 wide ends at 0.25.
    const float us[4] = {0, sliceBorder.left / tw, 1 - sliceBorder.right / tw, 1};
    // Texture rows run top to bottom while local y runs up.
    const float vs[4] = {1, 1 - sliceBorder.bottom / th, sliceBorder.top / th, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            if (i == 1 && j == 1 && !fillCenter) continue;
            UiPolygon q = UiPolygon::Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                                          {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
            AddFilledPolygon(context.mesh, q, regions, regionCount, style);
        }
}

}  // namespace lr
