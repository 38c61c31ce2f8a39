/*
 * Paints two car pictures from plain shapes: a road scene with the car seen from behind, and the
 * car alone from above. Nearly every position and size is a fraction of the picture or of the car,
 * so the drawing scales with the size asked for. Shapes go down back to front and later ones cover
 * earlier ones, so the order of the calls is part of the picture. Each public function draws on
 * its own IconPainter and gives up that painter's image as its last step.
 */
#include "content/ads/ad_card_painter.h"

#include <algorithm>

#include "content/screens/icon_painter.h"

namespace lr {

namespace {

// Factors above 1 lighten and below 1 darken, with alpha left alone. The clamp matters for bright
// paint: 0.95 * 1.12 is 1.064 and becomes 1.
Color Shade(Color c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

// Blends all four channels, from `a` at t = 0 to `b` at t = 1. `t` is not clamped, so callers keep
// it within 0..1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The road as a trapezoid from the bottom edge to the vanishing point; `u` runs across the
// road (0 = left edge, 1 = right edge) and `v` up it (0 = bottom, 1 = horizon).
struct Perspective {
    float w, h, horizon;
    Vec2 At(float u, float v) const {
        // Half the road's width at each end. On a 400 x 300 card with the horizon at 126, At(0, 0)
        // is (-48, 300), past the card's left side, and At(1, 1) is (206, 126), so the far end is
        // still 12 pixels wide.
        float halfBottom = w * 0.62f, halfTop = w * 0.015f;
        float y = h - (h - horizon) * v;
        // Width and height both change linearly with `v`, so a line of constant `u` is straight
        // and four corners are enough for any strip of road.
        float half = halfBottom + (halfTop - halfBottom) * v;
        return {w * 0.5f + (u - 0.5f) * 2.0f * half, y};
    }
};

// `centre` is the middle of a box `width` wide and 0.62 of that high. The shadow reaches beyond
// the box at both sides and below, so leave room for it.
void PaintCarFromBehind(IconPainter& p, Vec2 centre, float width, const CarPaint& paint) {
    const float w = width, h = width * 0.62f;
    const Vec2 min{centre.x - w / 2, centre.y - h / 2};
    // Shadow, tyres, body, roof and rear window, lights, bumper.
    p.FillRoundedRect({min.x - w * 0.04f, min.y + h * 0.86f},
                      {min.x + w * 1.04f, min.y + h * 1.08f}, h * 0.1f, Color{0, 0, 0, 0.28f});
    p.FillRoundedRect({min.x + w * 0.06f, min.y + h * 0.7f}, {min.x + w * 0.24f, min.y + h},
                      h * 0.06f, Color::Hex(0x1b1d22));
    p.FillRoundedRect({min.x + w * 0.76f, min.y + h * 0.7f}, {min.x + w * 0.94f, min.y + h},
                      h * 0.06f, Color::Hex(0x1b1d22));
    // The roof and the glass reach slightly below the top of the body at 0.32 of the height; the
    // body, drawn after them, hides the joint.
    const Vec2 roof[] = {{min.x + w * 0.2f, min.y + h * 0.36f},
                         {min.x + w * 0.3f, min.y},
                         {min.x + w * 0.7f, min.y},
                         {min.x + w * 0.8f, min.y + h * 0.36f}};
    p.FillPolygon(roof, Shade(paint.body, 0.82f));
    const Vec2 glass[] = {{min.x + w * 0.26f, min.y + h * 0.33f},
                          {min.x + w * 0.34f, min.y + h * 0.07f},
                          {min.x + w * 0.66f, min.y + h * 0.07f},
                          {min.x + w * 0.74f, min.y + h * 0.33f}};
    p.FillPolygon(glass, Color::Hex(0x27364a));
    p.FillRoundedRectGradient({min.x, min.y + h * 0.32f}, {min.x + w, min.y + h * 0.86f}, h * 0.12f,
                              Shade(paint.body, 1.12f), Shade(paint.body, 0.78f));
    // A stripe colour with zero alpha means no stripes. They are drawn before the accent bar and
    // the plate below, which cross them.
    if (paint.stripe.a > 0) {
        p.FillRoundedRect({min.x + w * 0.4f, min.y + h * 0.32f},
                          {min.x + w * 0.46f, min.y + h * 0.86f}, 0, paint.stripe);
        p.FillRoundedRect({min.x + w * 0.54f, min.y + h * 0.32f},
                          {min.x + w * 0.6f, min.y + h * 0.86f}, 0, paint.stripe);
    }
    if (paint.spoiler)
        p.FillRoundedRect({min.x - w * 0.02f, min.y + h * 0.24f},
                          {min.x + w * 1.02f, min.y + h * 0.32f}, h * 0.03f, paint.accent);
    const Color light = Color::Hex(0xff3b30);
    p.FillRoundedRect({min.x + w * 0.05f, min.y + h * 0.44f},
                      {min.x + w * 0.25f, min.y + h * 0.56f}, h * 0.05f, light);
    p.FillRoundedRect({min.x + w * 0.75f, min.y + h * 0.44f},
                      {min.x + w * 0.95f, min.y + h * 0.56f}, h * 0.05f, light);
    p.FillRoundedRect({min.x + w * 0.03f, min.y + h * 0.7f}, {min.x + w * 0.97f, min.y + h * 0.8f},
                      h * 0.04f, paint.accent);
    p.FillRoundedRect({min.x + w * 0.38f, min.y + h * 0.58f},
                      {min.x + w * 0.62f, min.y + h * 0.67f}, h * 0.02f, Color::Hex(0xf4f4f0));
}

}  // namespace

Image PaintRoadCard(int width, int height, Environment environment, const CarPaint& paint) {
    IconPainter p(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float horizon = h * 0.42f;
    const Color ground = GroundColor(environment);

    // The sky runs 2 pixels past the horizon and the ground is painted over the overlap, so
    // rounding leaves no gap between them.
    p.FillRoundedRectGradient({0, 0}, {w, horizon + 2}, 0, Color::Hex(0x3f8fe6),
                              Color::Hex(0xd6ecf7));
    p.FillCircle({w * 0.78f, horizon * 0.42f}, h * 0.09f, Color::Hex(0xfff4c2, 0.9f));
    // The ground starts at the horizon mixed 45% with the sky's lower colour, which makes the
    // distance look hazy, and darkens towards the bottom edge.
    p.FillRoundedRectGradient({0, horizon}, {w, h}, 0, Mix(ground, Color::Hex(0xd6ecf7), 0.45f),
                              Shade(ground, 0.85f));

    const Perspective road{w, h, horizon};
    // Slightly wider than the asphalt painted over it, so a strip of 4% of the road's width stays
    // visible on each side. The corners go around the outline in order; swapping two would make
    // the shape cross itself.
    const Vec2 surface[] = {road.At(-0.04f, 0), road.At(-0.04f, 1), road.At(1.04f, 1),
                            road.At(1.04f, 0)};
    p.FillPolygon(surface, Color::Hex(0xb9bec4));  // guard rails
    const Vec2 asphalt[] = {road.At(0, 0), road.At(0, 1), road.At(1, 1), road.At(1, 0)};
    p.FillPolygon(asphalt, Color::Hex(0x4a4f57));
    // Dashed lane lines, shorter and closer towards the horizon.
    for (float u : {0.25f, 0.5f, 0.75f}) {
        float v = 0;
        for (int i = 0; i < 14 && v < 0.97f; ++i) {
            // The first dash starts at v = 0 with length 0.11, the next at 0.11 * 1.9 = 0.209 with
            // length 0.0891, so each gap is 0.9 of the dash before it. The 0.97 test ends the line
            // after 11 dashes, and the last one stops short of the horizon.
            float length = 0.1f * (1 - v) + 0.01f;
            const Vec2 dash[] = {road.At(u - 0.008f, v), road.At(u - 0.008f, v + length),
                                 road.At(u + 0.008f, v + length), road.At(u + 0.008f, v)};
            p.FillPolygon(dash, Color::Hex(0xf3f3ef));
            v += length * 1.9f;
        }
    }
    PaintCarFromBehind(p, {w * 0.5f, h * 0.74f}, w * 0.34f, paint);
    return p.TakeImage();
}

Image PaintCarFromAbove(int width, int height, const CarPaint& paint) {
    IconPainter p(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    p.FillRoundedRect({w * 0.04f, h * 0.05f}, {w * 0.96f, h * 0.98f}, w * 0.3f,
                      Color{0, 0, 0, 0.25f});
    // Front and rear tyres go down before the body, which starts at 0.08 of the width and so
    // covers the inner half of each.
    for (float y : {0.2f, 0.72f}) {
        p.FillRoundedRect({0, h * y}, {w * 0.16f, h * (y + 0.14f)}, w * 0.05f,
                          Color::Hex(0x1b1d22));
        p.FillRoundedRect({w * 0.84f, h * y}, {w, h * (y + 0.14f)}, w * 0.05f,
                          Color::Hex(0x1b1d22));
    }
    p.FillRoundedRectGradient({w * 0.08f, 0}, {w * 0.92f, h * 0.95f}, w * 0.28f,
                              Shade(paint.body, 1.12f), Shade(paint.body, 0.8f));
    p.FillRoundedRect({w * 0.18f, h * 0.3f}, {w * 0.82f, h * 0.44f}, w * 0.08f,
                      Color::Hex(0x27364a));
    p.FillRoundedRect({w * 0.2f, h * 0.44f}, {w * 0.8f, h * 0.72f}, w * 0.1f,
                      Shade(paint.body, 0.9f));
    p.FillRoundedRect({w * 0.22f, h * 0.72f}, {w * 0.78f, h * 0.8f}, w * 0.06f,
                      Color::Hex(0x27364a));
    // Drawn after the windows and the roof, so the stripes run over them along nearly the whole
    // car.
    if (paint.stripe.a > 0) {
        p.FillRoundedRect({w * 0.4f, h * 0.02f}, {w * 0.46f, h * 0.93f}, 0, paint.stripe);
        p.FillRoundedRect({w * 0.54f, h * 0.02f}, {w * 0.6f, h * 0.93f}, 0, paint.stripe);
    }
    p.FillRoundedRect({w * 0.14f, h * 0.01f}, {w * 0.34f, h * 0.06f}, w * 0.03f,
                      Color::Hex(0xfff6c8));
    p.FillRoundedRect({w * 0.66f, h * 0.01f}, {w * 0.86f, h * 0.06f}, w * 0.03f,
                      Color::Hex(0xfff6c8));
    p.FillRoundedRect({w * 0.14f, h * 0.9f}, {w * 0.34f, h * 0.95f}, w * 0.03f,
                      Color::Hex(0xff3b30));
    p.FillRoundedRect({w * 0.66f, h * 0.9f}, {w * 0.86f, h * 0.95f}, w * 0.03f,
                      Color::Hex(0xff3b30));
    if (paint.spoiler)
        p.FillRoundedRect({w * 0.06f, h * 0.88f}, {w * 0.94f, h * 0.97f}, w * 0.04f, paint.accent);
    return p.TakeImage();
}

}  // namespace lr
