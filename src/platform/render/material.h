#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

/// How a surface is drawn: a colour multiplied with the main texture (and vertex colours),
/// lit by the scene's light unless unlit. Materials are assets shared through MaterialRef;
/// a Renderer can make its own copy (Renderer::GetMaterial).
class Material {
  public:
    std::string name;
    Color color = Color::White();
    TextureRef mainTexture;  ///< none = plain colour
    Vec2 textureScale{1, 1};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    /// Light emitted regardless of lighting (lamp heads, signs).
    Color emission = Color::Clear();
    bool fog = true;  ///< distance fog applies
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace lr
