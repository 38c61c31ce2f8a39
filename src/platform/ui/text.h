#pragma once
// Text labels on a canvas.

#include <string>

#include "platform/ui/text_painter.h"
#include "platform/ui/ui_graphic.h"

namespace lr {

/// A UTF-8 text label drawn in its UiRect with DejaVu Sans. The text is laid out every frame
/// from the fields below, so changing `text` or any field shows on the next frame. Glyphs are
/// rasterised at their on-screen pixel size, so labels stay crisp at any window size. Lines
/// break at "\n" and, with `wrap`, at spaces; text that does not fit overflows its rectangle
/// (or shrinks, with `bestFit`). Without a font the label draws nothing (see FontLibrary).
class UiText final : public ComponentOf<UiText, UiGraphic> {
  public:
    UiText() = default;
    explicit UiText(std::string t, float size = 32, Color c = Color::Black())
        : text(std::move(t)), fontSize(size), color(c) {}

    std::string text;
    /// Em size in canvas units.
    float fontSize = 32;
    Color color = Color::Black();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = false;
    /// Multiplies the font's baseline-to-baseline distance.
    float lineSpacing = 1;
    /// Shrinks the size down to `minFontSize` until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 10;
    /// Outline around the glyphs for reading over the 3D scene, in canvas units (0 = none).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    /// Drop shadow offset in canvas units, y up (zero = none).
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    /// The label's look as a TextStyle.
    TextStyle Style() const;

    void Paint(const UiLayout& layout, UiPaintContext& context) override;
};

}  // namespace lr
