/*
 * Manages a texture's CPU pixels: a background painting is collected when first needed, pixels
 * with a repaint function can be dropped and made again, and SetPixels ends both and renews the
 * version.
 */
#include "platform/render/texture.h"

#include <utility>

namespace lr {

Texture::Texture(int width, int height, uint32_t fillRgba) {
    if (width <= 0 || height <= 0) return;
    image_ = Image::Filled(width, height, uint8_t(fillRgba >> 24), uint8_t(fillRgba >> 16),
                           uint8_t(fillRgba >> 8), uint8_t(fillRgba));
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<Image()> paint) {
    auto texture = std::make_shared<Texture>();
    texture->paintingWidth_ = width;
    texture->paintingHeight_ = height;
    // Copied before the next line moves paint away; without it ReleasePixels would do nothing.
    texture->repaint_ = paint;
    texture->painting_ = std::make_unique<BackgroundTask<Image>>(std::move(paint));
    return texture;
}

void Texture::FinishPainting() const {
    if (std::optional<Image> painted = painting_->Take()) image_ = std::move(*painted);
    painting_.reset();
}

void Texture::Repaint() const {
    released_ = false;
    image_ = repaint_();
}

bool Texture::HasPixels() const {
    if (painting_) FinishPainting();
    // Only valid pixels are released.
    return released_ || image_.IsValid();
}

void Texture::ReleasePixels() {
    if (!repaint_ || released_ || painting_ || !image_.IsValid()) return;
    // Width() and Height() answer from these while the pixels are gone.
    paintingWidth_ = image_.width;
    paintingHeight_ = image_.height;
    image_ = Image{};
    released_ = true;
}

void Texture::SetPixels(Image image) {
    // Dropped first, or a later FinishPainting could overwrite the new pixels.
    painting_.reset();
    // Pixels set by hand cannot be painted again.
    repaint_ = nullptr;
    released_ = false;
    image_ = std::move(image);
    version_ = NextContentVersion();
}

}  // namespace lr
