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
/// The text settings are the TextStyle this label is (centred in its rectangle by default).
/// While the label's own scale within its canvas changes from frame to frame (a pop or bounce
/// animation) its glyphs come from a few coarse raster sizes (see TextPainter::Prepare); once
/// it holds still for a frame they are exact again.
class UiText final : public ComponentOf<UiText, UiGraphic>, public TextStyle {
  public:
    UiText() { Centre(); }
    explicit UiText(std::string t, float size = 32, Color c = Color::Black()) : text(std::move(t)) {
        Centre();
        fontSize = size;
        color = c;
    }

    std::string text;

    /// The label's look.
    const TextStyle& Style() const { return *this; }

    void Paint(const UiLayout& layout, UiPaintContext& context) override;

  private:
    /// Its scale relative to its canvas when last painted (0 before the first paint).
    float lastScale_ = 0;

    void Centre() {
        align = TextAlign::Center;
        valign = TextVAlign::Middle;
    }
};

}  // namespace lr
