#pragma once
// The one texture every particle and trail draws from, so that all of them share batches.

#include "platform/core/math.h"
#include "platform/render/particle_effect.h"
#include "platform/render/texture.h"

namespace lr {

/// A rectangle of the atlas in texture coordinates: u from the left, v from the top row of
/// the image (the first row uploaded).
struct AtlasRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Procedurally drawn sprites (soft dot, star, spark streak, smoke puff, flame, ring) and a
/// soft-edged strip for trails, packed into one RGBA texture. Sprites are white (tinted by
/// vertex colour) with their shape in alpha. Built once on first use; shared read-only.
class ParticleAtlas {
  public:
    /// The shared atlas texture (never none).
    static const TextureRef& Texture();
    /// Where `sprite` lies in the atlas.
    static AtlasRect SpriteRect(ParticleSprite sprite);
    /// The trail strip: u runs across the strip (transparent at both edges), v along it (the
    /// strip looks the same at every v inside the rectangle).
    static AtlasRect TrailRect();

    static constexpr int kCellSize = 128;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
};

}  // namespace lr
