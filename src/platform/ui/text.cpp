#include "platform/ui/text.h"

namespace lr {

void UiText::Paint(const UiLayout& layout, UiPaintContext& context) {
    if (text.empty() || !context.text || color.a * layout.alpha <= 0) return;
    const TextStyle& style = Style();
    PreparedText prepared;
    if (!context.text->Prepare(text, style, layout.toScreen, layout.local, prepared)) return;
    context.text->Emit(context.mesh, prepared, style, layout.alpha);
}

}  // namespace lr
