#include "content/screens/sunburst_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/screens/icon_painter.h"

namespace lr {

Image PaintSunburst(int size, int rays) {
    IconPainter p(size, size);
    const float r = size * 0.5f;
    const Vec2 centre{r, r};
    const float wedge = 2.0f * kPi / static_cast<float>(std::max(rays, 1));
    for (int i = 0; i < rays; ++i) {
        // Each ray covers half its wedge, slightly wider at the rim than at the centre.
        float a0 = i * wedge - wedge * 0.24f;
        float a1 = i * wedge + wedge * 0.24f;
        std::array<Vec2, 3> ray = {
            centre,
            centre + Vec2{std::cos(a0), std::sin(a0)} * r * 1.05f,
            centre + Vec2{std::cos(a1), std::sin(a1)} * r * 1.05f,
        };
        p.FillPolygon(ray, Color::White().WithAlpha(0.55f));
    }
    for (int i = 6; i >= 1; --i)
        p.FillCircle(centre, r * 0.12f * i, Color::White().WithAlpha(0.09f));

    // Fade by distance from the centre: full inside a third of the radius, gone at the rim.
    Image image = p.TakeImage();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float fade = Clamp01((1.0f - d) / 0.67f);
            auto px = image.Pixel(x, y);
            px[3] = static_cast<uint8_t>(std::lround(px[3] * fade * fade));
        }
    }
    return image;
}

}  // namespace lr
