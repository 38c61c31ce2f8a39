#pragma once
// Base of the UI parts that draw: images, pictures, text labels and input fields.

#include <cmath>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh.h"

namespace lr {

class PictureCopies;
class TextPainter;

/// Channel-by-channel product of two colours (tints).
inline constexpr Color Tinted(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// What a graphic draws with during one frame's paint pass.
struct UiPaintContext {
    UiMesh& mesh;
    /// Lays out and emits text; nullptr when no font is available (text is skipped).
    TextPainter* text = nullptr;
    /// Real seconds since the engine started (caret blinking).
    double realTime = 0;
    /// The engine's frame count (marks per-frame state such as button tints).
    int64_t frame = 0;
    /// Screen pixels per unit of the canvas being painted (its scale for the screen size):
    /// what an element's own scale is measured against.
    float canvasScale = 1;
    /// Copies of pictures at their drawn size; nullptr = pictures are drawn as they are.
    PictureCopies* copies = nullptr;
    /// True while a panel is prepared ahead of showing: what it will draw is made now.
    bool preparing = false;
};

/// Screen pixels covered by `local` (local units) under `toScreen`: the lengths of its sides.
inline Vec2 DrawnPixels(const Affine2& toScreen, const Rect& local) {
    const Vec2 x = toScreen.ApplyVector({local.Width(), 0});
    const Vec2 y = toScreen.ApplyVector({0, local.Height()});
    return {std::sqrt(x.x * x.x + x.y * x.y), std::sqrt(y.x * y.x + y.y * y.y)};
}

/// A component that draws on a canvas. UiSystem calls Paint for every live graphic under an
/// active canvas, in hierarchy order, with the object's layout; several graphics on one object
/// draw in the order they were added.
class UiGraphic : public Component {
  public:
    UiGraphic() = default;
    UiGraphic(const UiGraphic&) = default;

    /// Appends this frame's triangles to `context.mesh`. `layout.alpha` is the group alpha to
    /// multiply colours by. Render phase only.
    virtual void Paint(const UiLayout& layout, UiPaintContext& context) = 0;
};

}  // namespace lr
