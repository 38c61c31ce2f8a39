#pragma once
// The particle sprites as triangles over the dynamic shader's soft profile: each shape is the
// outline that covers it (a lumpy puff, a tongue of flame, a four-pointed star, a ring), so no
// pixel outside it is drawn and none samples a texture.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/particle_effect.h"

namespace lr {

/// One sprite in the world: its centre, the half-extents along the sprite's own x (`across`)
/// and y (`up`) axes, its colour, and a value in [0, 1) of its own that varies the outline of
/// shapes that are not regular (smoke).
struct SpritePlacement {
    Vec3 center, across, up;
    Color color;
    float variation = 0;
};

/// Appends the triangles of `sprite` (each front face towards Cross(up, across)) to `out`.
/// Every shape stays inside the square centre ± across ± up.
void AppendSprite(ParticleSprite sprite, const SpritePlacement& at,
                  std::vector<DynamicVertex>& out);

}  // namespace lr
