#include "platform/render/texture.h"

#include <utility>

namespace lr {

Texture::Texture(int width, int height, uint32_t fillRgba) {
    if (width <= 0 || height <= 0) return;
    image_ = Image::Filled(width, height, uint8_t(fillRgba >> 24), uint8_t(fillRgba >> 16),
                           uint8_t(fillRgba >> 8), uint8_t(fillRgba));
}

void Texture::SetPixels(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace lr
