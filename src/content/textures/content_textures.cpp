/*
 * Fixes the procedural generators' arguments for each surface look.
 */
#include "content/textures/content_textures.h"

#include "platform/render/procedural_texture.h"

namespace lr {

// 0xc2 is 194 of 255, so the grey end keeps about 76% of a tint.
TextureRef AsphaltTexture() {
    return NoiseTexture(128, Color::Hex(0xc2c2c2), Color::White(), 24, 3, 11);
}

TextureRef GroundTexture() {
    return NoiseTexture(128, Color::Hex(0xcfcfcf), Color::White(), 6, 4, 23);
}

TextureRef GlowTexture() {
    return RadialGradientTexture(64, Color::White(), 2.0f);
}

}  // namespace lr
