#pragma once
// The picture of a glossy button: soft shadow, dark rim, darker lip, the face and a gloss,
// painted once into one image so the screens blend one quad per button.

#include "platform/core/math.h"
#include "platform/image/image.h"

namespace lr {

/// The proportions of a button of a given size, in canvas units.
struct ButtonLook {
    /// Room around the button's rectangle for the shadow, in canvas units (and pixels).
    static constexpr float kMargin = 8;
    Vec2 size;
    float radius = 0;
    float edge = 0;  ///< rim width
    float lip = 0;   ///< height of the darker lip under the face
    static ButtonLook For(Vec2 size, float radius);
};

/// The size in pixels of PaintButton's picture of `look`.
Vec2 PaintedButtonSize(const ButtonLook& look);

/// The button in `base` colour, one pixel per canvas unit, `look.size` plus the margin on
/// every side.
Image PaintButton(const ButtonLook& look, Color base);

}  // namespace lr
