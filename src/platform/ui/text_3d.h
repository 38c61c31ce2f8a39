#pragma once
// Labels placed in the world (price tags over cars), always facing the camera.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/text_painter.h"

namespace lr {

class Camera;
class UiMesh;

/// A text label at its object's world position, drawn flat towards the viewer (a billboard)
/// over the 3D frame and under every canvas, at a size that shrinks with distance like a
/// world object of `fontSize` world units. Labels behind the camera are not drawn; the 3D
/// scene does not hide them. Glyphs are rasterised at the on-screen size, so they stay crisp.
class Text3D final : public ComponentOf<Text3D> {
  public:
    Text3D() = default;
    explicit Text3D(std::string t, float size = 0.5f, Color c = Color::White())
        : text(std::move(t)), fontSize(size), color(c) {}

    std::string text;
    /// Em size in world units.
    float fontSize = 0.5f;
    Color color = Color::White();
    bool bold = true;
    /// Alignment around the anchor point (Center / Middle = centred on it).
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    /// Outline width in world units (0 = none).
    float outlineWidth = 0.04f;
    Color outlineColor{0, 0, 0, 0.85f};
    /// Offset of the anchor from the object's position, in world units.
    Vec3 offset{0, 0, 0};

    /// Where the anchor lands on a screen (pixels, origin top-left) and how many pixels one
    /// world unit spans there; false when the anchor is behind the camera or too close.
    bool Project(const Camera& camera, Vec2 screenSize, Vec2& screenPoint,
                 float& pixelsPerUnit) const;

    /// Appends the label's glyphs as seen by `camera`. Render phase, called by UiSystem.
    void Paint(const Camera& camera, Vec2 screenSize, UiMesh& mesh, TextPainter& painter) const;

  protected:
    void LiveChanged(bool live) override;
};

}  // namespace lr
