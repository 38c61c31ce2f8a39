#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace lr {

void UiText::Paint(const UiLayout& layout, UiPaintContext& context) {
    if (text.empty() || !context.text || color.a * layout.alpha <= 0) return;
    const TextStyle& style = Style();
    // The label's own scale within its canvas: a new screen size changes the canvas scale
    // once, an animation changes this one frame after frame.
    const float scale = layout.toScreen.UniformScale() / std::max(context.canvasScale, 1e-6f);
    const bool resizing = lastScale_ > 0 && std::fabs(scale - lastScale_) > 1e-4f * scale;
    lastScale_ = scale;
    PreparedText prepared;
    if (!context.text->Prepare(text, style, layout.toScreen, layout.local, prepared, resizing))
        return;
    context.text->Emit(context.mesh, prepared, style, layout.alpha);
}

}  // namespace lr
