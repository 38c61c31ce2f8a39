/*
 * Paints anti-aliased shapes into an RGBA image by signed distance. Each shape method hands Paint
 * a bounding box, a function giving the distance in pixels to the shape's edge (negative inside)
 * and a function giving the colour. Paint turns the distance at each pixel centre into a coverage
 * from 0 to 1, and Blend mixes the colour in by that amount. The shapes share one image, so a
 * later call lands over an earlier one, and while erase_ is set they lower alpha instead of adding
 * colour. Stored pixels keep straight colour, not premultiplied.
 */
#include "content/screens/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lr {
namespace {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float RoundedBoxDistance(Vec2 p, Vec2 min, Vec2 max, float radius) {
    Vec2 centre = (min + max) * 0.5f;
    Vec2 half = (max - min) * 0.5f;
    // A radius over half the shorter side is cut to that half: 70 on a 420 x 100 box becomes 50,
    // which gives fully round ends.
    radius = std::min(radius, std::min(half.x, half.y));
    Vec2 q{std::fabs(p.x - centre.x) - half.x + radius,
           std::fabs(p.y - centre.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The second term counts only inside the box shrunk by the radius. Without it a box of radius
    // 0 would read 0 all through its inside and paint at half coverage.
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot2(ba, ba);
    // A segment of no length is measured from a, so a line with equal ends paints a dot.
    float h = len2 > 0 ? Clamp01(Dot2(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h);
}

Color Premultiplied(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

IconPainter::IconPainter(int width, int height)
    : image_(Image::Filled(std::max(width, 1), std::max(height, 1))) {}

void IconPainter::Blend(int x, int y, Color color, float coverage) {
    float a = color.a * coverage;
    if (a <= 0.0f) return;
    auto px = image_.Pixel(x, y);
    // Rounds to the nearest byte; the value is never negative, so adding a half and cutting
    // rounds as lround does, at a fraction of its cost (this runs for every painted pixel).
    auto toByte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    if (erase_) {
        // Only the colour's alpha matters when erasing, and the red, green and blue bytes stay:
        // alpha 200 erased at 0.25 becomes 150.
        px[3] = static_cast<uint8_t>(px[3] * (1.0f - Clamp01(a)) + 0.5f);
        return;
    }
    if (a >= 1.0f) {
        // Fully covered by an opaque colour: nothing of what was there shows through.
        px[0] = toByte(color.r);
        px[1] = toByte(color.g);
        px[2] = toByte(color.b);
        px[3] = 255;
        return;
    }
    // Blend in premultiplied space so edges over transparency keep their colour.
    float dstA = px[3] / 255.0f;
    Color dst{px[0] / 255.0f * dstA, px[1] / 255.0f * dstA, px[2] / 255.0f * dstA, dstA};
    Color src = Premultiplied(color.WithAlpha(a));
    Color out = src + dst * (1.0f - a);
    if (out.a <= 0.0f) return;
    // Dividing by the alpha returns to straight colour: white at half coverage over an empty pixel
    // stores 255, 255, 255 with alpha 128.
    px[0] = toByte(out.r / out.a);
    px[1] = toByte(out.g / out.a);
    px[2] = toByte(out.b / out.a);
    px[3] = toByte(out.a);
}

template <class Distance, class Shade>
void IconPainter::Paint(Vec2 min, Vec2 max, Distance distance, Shade shade) {
    // The margin of two pixels leaves room for the soft edge just outside the bounds. Clamping to
    // the image keeps Blend on real pixels, and a shape wholly outside paints nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 2);
    int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 2);
    int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(max.x)) + 2);
    int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(max.y)) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // The edge itself gets half coverage; 0.5 pixels inside is full and 0.5 outside is
            // none, so a distance of 0.2 gives 0.3.
            float coverage = Clamp01(0.5f - distance(p));
            if (coverage > 0.0f) Blend(x, y, shade(p), coverage);
        }
}

void IconPainter::FillCircle(Vec2 c, float r, Color color) {
    Paint(
        c - Vec2{r, r}, c + Vec2{r, r}, [&](Vec2 p) { return Length(p - c) - r; },
        [&](Vec2) { return color; });
}

void IconPainter::StrokeCircle(Vec2 c, float r, float t, Color color) {
    float e = r + t;
    Paint(
        c - Vec2{e, e}, c + Vec2{e, e},
        [&](Vec2 p) { return std::fabs(Length(p - c) - r) - t * 0.5f; },
        [&](Vec2) { return color; });
}

void IconPainter::StrokeArc(Vec2 c, float r, float t, float fromDeg, float toDeg, Color color) {
    // Swapped ends do not wrap past 0: 300 to 30 becomes 30 to 300, the long way round. For the
    // short arc across 0, pass 300 to 390.
    if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
    float span = toDeg - fromDeg;
    auto pointAt = [&](float deg) {
        float a = deg * kDegToRad;
        return c + Vec2{std::cos(a), std::sin(a)} * r;
    };
    Vec2 endA = pointAt(fromDeg), endB = pointAt(toDeg);
    float e = r + t;
    Paint(
        c - Vec2{e, e}, c + Vec2{e, e},
        [&](Vec2 p) {
            Vec2 d = p - c;
            float angle = std::atan2(d.y, d.x) * kRadToDeg;
            // Degrees past the start, wrapped to 0..360. The 720 keeps fmod's input from going
            // negative for starts up to 540: from 300, an angle of -30 gives 390, so 30.
            float rel = std::fmod(angle - fromDeg + 720.0f, 360.0f);
            if (rel <= span) return std::fabs(Length(d) - r) - t * 0.5f;
            // Beyond the span, the distance to the nearer end point draws the round caps.
            return std::min(Length(p - endA), Length(p - endB)) - t * 0.5f;
        },
        [&](Vec2) { return color; });
}

void IconPainter::FillRoundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    FillRoundedRectGradient(min, max, radius, color, color);
}

void IconPainter::FillRoundedRectGradient(Vec2 min, Vec2 max, float radius, Color top,
                                          Color bottom) {
    // At least 1, so a box without height does not divide by zero in the gradient.
    float h = std::max(max.y - min.y, 1.0f);
    Paint(
        min, max, [&](Vec2 p) { return RoundedBoxDistance(p, min, max, radius); },
        [&](Vec2 p) { return Lerp(top, bottom, (p.y - min.y) / h); });
}

void IconPainter::StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float t, Color color) {
    Vec2 grow{t, t};
    Paint(
        min - grow, max + grow,
        [&](Vec2 p) { return std::fabs(RoundedBoxDistance(p, min, max, radius)) - t * 0.5f; },
        [&](Vec2) { return color; });
}

void IconPainter::FillPolygon(std::span<const Vec2> v, Color color) {
    if (v.size() < 3) return;
    Vec2 min = v[0], max = v[0];
    for (Vec2 p : v) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Signed distance to a polygon: nearest edge for the magnitude, crossings for the sign.
    Paint(
        min, max,
        [&](Vec2 p) {
            // Holds the squared distance until the loop ends, so one square root is enough.
            float d = Dot2(p - v[0], p - v[0]);
            bool inside = false;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                Vec2 e = v[j] - v[i], w = p - v[i];
                // The floor keeps a repeated point, an edge of no length, from dividing by zero.
                float h = Clamp01(Dot2(w, e) / std::max(Dot2(e, e), 1e-12f));
                Vec2 b = w - e * h;
                d = std::min(d, Dot2(b, b));
                bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                // Flips for each edge crossed, going up or down, so either winding works. The
                // pairing of >= with < counts a corner shared by two edges once.
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            float dist = std::sqrt(d);
            return inside ? -dist : dist;
        },
        [&](Vec2) { return color; });
}

void IconPainter::StrokeLine(Vec2 a, Vec2 b, float t, Color color) {
    Vec2 grow{t, t};
    Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
    Paint(
        min - grow, max + grow, [&](Vec2 p) { return SegmentDistance(p, a, b) - t * 0.5f; },
        [&](Vec2) { return color; });
}

// Touches every fourth byte, the alpha, and clamps the result: 200 becomes 100 at factor 0.5 and
// 255 at factor 2.
void IconPainter::ScaleAlpha(float factor) {
    for (size_t i = 3; i < image_.rgba.size(); i += 4)
        image_.rgba[i] =
            static_cast<uint8_t>(std::lround(Clamp01(image_.rgba[i] / 255.0f * factor) * 255.0f));
}

}  // namespace lr
