#include "platform/ui/text.h"

namespace lr {

TextStyle UiText::Style() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.fontStyle = bold ? FontStyle::Bold : FontStyle::Regular;
    s.color = color;
    s.align = align;
    s.valign = valign;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadowOffset = shadowOffset;
    s.shadowColor = shadowColor;
    return s;
}

void UiText::Paint(const UiLayout& layout, UiPaintContext& context) {
    if (text.empty() || !context.text || color.a * layout.alpha <= 0) return;
    TextStyle style = Style();
    PreparedText prepared;
    if (!context.text->Prepare(text, style, layout.toScreen, layout.local, prepared)) return;
    context.text->Emit(context.mesh, prepared, style, layout.alpha);
}

}  // namespace lr
