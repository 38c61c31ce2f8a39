#pragma once
// The game's procedural textures. Each is a light, neutral noise that the material and vertex
// colours tint, so one texture serves every colour of a surface.

#include "platform/render/texture.h"

namespace lr {

/// Fine grainy noise for the asphalt (multiplies the road's dark grey vertex colour).
TextureRef AsphaltTexture();
/// Soft mottled noise for the ground pieces; the shared ground material's colour makes it
/// grass, sand, snow or autumn fields.
TextureRef GroundTexture();

}  // namespace lr
