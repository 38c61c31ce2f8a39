#include "platform/ui/picture.h"

#include "platform/ui/image.h"

namespace lr {

void UiPicture::Paint(const UiLayout& layout, UiPaintContext& context) {
    if (!texture || !texture->HasPixels() || layout.local.IsEmpty()) return;
    Rect r = layout.local;
    if (preserveAspect) {
        float w = texture->Width() * uvRect.Width(), h = texture->Height() * uvRect.Height();
        if (w > 0 && h > 0) r = FitAspect(r, w / h);
    }
    UiShapeStyle style;
    style.toScreen = layout.toScreen;
    style.color = color.WithAlpha(color.a * layout.alpha);
    style.shape = r;
    style.cornerRadius = cornerRadius;
    if (style.color.a <= 0) return;
    // The part of the texture shown covers the rectangle: the whole texture would cover
    // the rectangle's size divided by that part's.
    Vec2 pixels = DrawnPixels(layout.toScreen, r);
    if (uvRect.Width() > 0 && uvRect.Height() > 0)
        pixels = {pixels.x / uvRect.Width(), pixels.y / uvRect.Height()};
    context.mesh.SetTexture(sizing_.Choose(texture, pixels, context));
    context.mesh.AddPolygon(UiPolygon::Quad(r.min, r.max, uvRect.min, uvRect.max), style);
}

}  // namespace lr
