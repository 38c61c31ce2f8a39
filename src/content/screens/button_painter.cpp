/*
 * Paints a button as a stack of rounded rectangles, back to front, into one image. ButtonLook::For
 * derives the rim and lip from the button's height, and PaintButton insets each layer by them
 * inside the margin that PaintedButtonSize adds.
 */
#include "content/screens/button_painter.h"

#include <algorithm>
#include <cmath>

#include "content/screens/icon_painter.h"

namespace lr {
namespace {

// Alpha is kept, so a darker shade is no more see-through.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

ButtonLook ButtonLook::For(Vec2 size, float radius) {
    ButtonLook look;
    look.size = size;
    look.radius = radius;
    // Rim and lip grow with the height but have floors: a height of 130 gives 4.55 and 10.4, one
    // of 60 gives 3 and 6.
    look.edge = std::max(3.0f, size.y * 0.035f);
    look.lip = std::max(6.0f, size.y * 0.08f);
    return look;
}

Vec2 PaintedButtonSize(const ButtonLook& look) {
    const float m = ButtonLook::kMargin;
    return {std::ceil(look.size.x + 2 * m), std::ceil(look.size.y + 2 * m)};
}

Image PaintButton(const ButtonLook& look, Color base) {
    const float m = ButtonLook::kMargin;
    const float w = look.size.x, h = look.size.y, e = look.edge, lip = look.lip;
    Vec2 pixels = PaintedButtonSize(look);
    IconPainter painter(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    // Pixels from the top-left; the button's rectangle starts at (m, m).
    Vec2 min{m, m}, max{m + w, m + h};
    // The shadow reaches 6 below and 2 to each side, within the margin of 8.
    painter.FillRoundedRect(min + Vec2{-2, 6}, max + Vec2{2, 6}, look.radius + 2,
                            Color::Black().WithAlpha(0.28f));
    painter.FillRoundedRect(min, max, look.radius, Shade(base, 0.42f));
    painter.FillRoundedRect(min + Vec2{e, e}, max - Vec2{e, e}, look.radius - e,
                            Shade(base, 0.72f));
    // The face ends `lip` higher than the layer before it, which leaves that darker strip in view.
    Vec2 faceMin = min + Vec2{e, e}, faceMax = max - Vec2{e, e + lip};
    painter.FillRoundedRect(faceMin, faceMax, look.radius - e, base);
    float faceH = faceMax.y - faceMin.y;
    float glossInset = std::min(look.radius * 0.6f, w * 0.2f);
    Vec2 glossMin{faceMin.x + glossInset, faceMin.y + faceH * 0.07f};
    Vec2 glossMax{faceMax.x - glossInset, glossMin.y + faceH * 0.4f};
    painter.FillRoundedRect(glossMin, glossMax, faceH * 0.2f, Color::White().WithAlpha(0.22f));
    return painter.TakeImage();
}

}  // namespace lr
