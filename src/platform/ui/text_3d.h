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
/// Its text settings are the TextStyle it is, in world units (wrapping and best fit do not apply:
/// the label has no box).
class Text3D final : public ComponentOf<Text3D>, public TextStyle {
  public:
    Text3D() { Defaults(); }
    explicit Text3D(std::string t, float size = 0.5f, Color c = Color::White())
        : text(std::move(t)) {
        Defaults();
        fontSize = size;
        color = c;
    }

    std::string text;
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

  private:
    // A bold white label with a thin dark outline, centred on its anchor.
    void Defaults() {
        fontSize = 0.5f;
        color = Color::White();
        bold = true;
        align = TextAlign::Center;
        valign = TextVAlign::Middle;
        outlineWidth = 0.04f;
        outlineColor = Color{0, 0, 0, 0.85f};
    }
};

}  // namespace lr
