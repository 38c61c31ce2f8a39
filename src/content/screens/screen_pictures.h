#pragma once
// The pictures painted for the screens (button bodies, icons, rings, frames), kept for the
// whole application run so that a scene reload, at every restart, does not paint them again.

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/image/image.h"
#include "platform/render/texture.h"

namespace lr {

/// Painted screen pictures by name, on the service holder (it survives scene loads). Sharing
/// them also keeps their GL copies uploaded across reloads. Pictures are never changed after
/// painting: whoever needs another look asks for another name.
class ScreenPictures final : public ComponentOf<ScreenPictures> {
  public:
    /// The picture named `key`, `width` x `height` pixels, made by `paint` on first use (a
    /// Texture::Painted, clamped at its edges).
    TextureRef Get(const std::string& key, int width, int height, std::function<Image()> paint);
    /// Pictures held.
    size_t Count() const { return pictures_.size(); }

    /// The service holder's store; none when the scene has no service holder (a test that
    /// builds screens alone), then every picture is painted anew.
    static ScreenPictures* Shared();

  private:
    std::unordered_map<std::string, TextureRef> pictures_;
};

}  // namespace lr
