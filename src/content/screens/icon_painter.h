#pragma once
// A small anti-aliased painter for the screens' procedural pictures: button faces and icons
// drawn from circles, rounded boxes, polygons, strokes and arcs into an RGBA image.

#include <span>

#include "platform/core/math.h"
#include "platform/image/image.h"

namespace lr {

/// Paints shapes over a transparent image, each blended "over" what is there. Coordinates are
/// pixels from the top-left; edges are smoothed over about one pixel.
class IconPainter {
  public:
    IconPainter(int width, int height);

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }

    void FillCircle(Vec2 centre, float radius, Color color);
    /// A ring of `thickness` centred on the circle of `radius`.
    void StrokeCircle(Vec2 centre, float radius, float thickness, Color color);
    /// A ring segment from `fromDeg` to `toDeg` (degrees, 0 = right, growing clockwise on
    /// screen) with round ends.
    void StrokeArc(Vec2 centre, float radius, float thickness, float fromDeg, float toDeg,
                   Color color);
    void FillRoundedRect(Vec2 min, Vec2 max, float radius, Color color);
    /// A rounded box whose colour runs from `top` to `bottom`.
    void FillRoundedRectGradient(Vec2 min, Vec2 max, float radius, Color top, Color bottom);
    void StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float thickness, Color color);
    /// A simple polygon (either winding), points in order.
    void FillPolygon(std::span<const Vec2> points, Color color);
    /// A line of `thickness` with round caps.
    void StrokeLine(Vec2 a, Vec2 b, float thickness, Color color);
    /// While set, shapes cut holes instead of painting: the alpha under them drops by their
    /// coverage (windows in a car, the centre of a gear).
    void SetErase(bool erase) { erase_ = erase; }
    /// Multiplies the alpha of every pixel by `factor` (for whole-picture fades).
    void ScaleAlpha(float factor);

    /// The painted picture; the painter is empty afterwards.
    Image TakeImage() { return std::move(image_); }
    const Image& Picture() const { return image_; }

  private:
    template <class Distance, class Shade>
    void Paint(Vec2 min, Vec2 max, Distance distance, Shade shade);
    void Blend(int x, int y, Color color, float coverage);

    Image image_;
    bool erase_ = false;
};

}  // namespace lr
