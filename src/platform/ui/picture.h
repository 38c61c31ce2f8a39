#pragma once
// A picture view: shows a whole texture (a screenshot, a photo) in a UI rectangle.

#include "platform/render/texture.h"
#include "platform/ui/picture_copies.h"
#include "platform/ui/ui_graphic.h"

namespace lr {

/// Shows `texture` in its UiRect, multiplied by `color`. Nothing is drawn without a texture.
class UiPicture final : public ComponentOf<UiPicture, UiGraphic> {
  public:
    UiPicture() = default;
    explicit UiPicture(TextureRef t) : texture(std::move(t)) {}

    /// The texture shown (shared; a screenshot handed to the caller can be put here).
    TextureRef texture;
    Color color = Color::White();
    /// Part of the texture shown: offset and size in texture coordinates (0..1, from the top-left).
    Rect uvRect{{0, 0}, {1, 1}};
    /// Fits the picture inside the rectangle keeping its aspect (letterboxed).
    bool preserveAspect = false;
    /// Corner radius in canvas units (0 = square).
    float cornerRadius = 0;

    void Paint(const UiLayout& layout, UiPaintContext& context) override;

  private:
    // A picture shrunk on screen is drawn from a copy at its drawn size.
    PictureSizing sizing_;
};

}  // namespace lr
